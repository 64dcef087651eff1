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

    // False only when another process holds the folder; a folder that takes no lock file at all
    // cannot keep a save either, and that is the save's own failure to report.
    public static bool Take()
    {
        if (held != null)
            return true;
        string path = Application.persistentDataPath + FileName;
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
        held = file;
        return true;
    }
}
