using System;
using System.IO;
using VarurIzorov;

// One player at a time on a user folder: two would share one save, and the last to write would
// win. The lock is the operating system's own on a file of the folder, so it goes with the process,
// however that ends.
public static class UserFolderLock
{
    public const string FileName = "/Morvask.lock";

    static FileStream held;
    static string heldPath;

    // False only when another process holds the folder; a folder that takes no lock file at all
    // cannot keep a save either, and that is the save's own failure to report.
    public static bool Take()
    {
        string path = Application.persistentDataPath + FileName;
        if (held != null && heldPath == path)
            return true;
        FileStream file;
        try
        {
            Directory.CreateDirectory(Path.GetDirectoryName(path));
            file = new FileStream(path, FileMode.OpenOrCreate, FileAccess.ReadWrite, FileShare.ReadWrite);
        }
        catch (Exception failure)
        {
            GameLog.LogWarning("The user folder's lock file cannot be opened: " + failure.Message);
            return true;
        }
        try
        {
            file.Lock(0, 1);
        }
        catch (IOException)
        {
            file.Dispose();
            return false;
        }
        // A test host may start the game again on another folder.
        if (held != null)
            held.Dispose();
        held = file;
        heldPath = path;
        return true;
    }
}
