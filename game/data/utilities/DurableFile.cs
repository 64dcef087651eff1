using System;
using System.IO;
using Mono.Unix;
using Mono.Unix.Native;

// Files that must survive a crash or a power cut at any moment, readable by their owner only: a
// new content is written beside its file, forced to the disk, then renamed over it, so a reader
// always finds the old file or the new one whole.
public static class DurableFile
{
    const FilePermissions OwnerOnly = FilePermissions.S_IRUSR | FilePermissions.S_IWUSR;

    // Creates path anew (owner-only) holding data, on the disk when this returns.
    public static void WriteSynced(string path, byte[] data)
    {
        if (File.Exists(path))
            File.Delete(path);
        using (UnixStream stream = new UnixFileInfo(path).Open(FileMode.CreateNew, FileAccess.Write, OwnerOnly))
        {
            stream.Write(data, 0, data.Length);
            Check(Syscall.fsync(stream.Handle), path);
        }
    }

    // Renames from over to in one step; SyncFolder then forces the renames made so far to the disk.
    public static void Replace(string from, string to)
    {
        Check(Syscall.rename(from, to), to);
    }

    // Makes a second name for path's content (the content is not copied, and path keeps it).
    public static void Link(string path, string linkPath)
    {
        if (File.Exists(linkPath))
            File.Delete(linkPath);
        Check(Syscall.link(path, linkPath), linkPath);
    }

    // Writes data to path through temporaryPath: path holds the old content or the new, never part.
    public static void Write(string path, string temporaryPath, byte[] data)
    {
        WriteSynced(temporaryPath, data);
        Replace(temporaryPath, path);
        SyncFolder(path);
    }

    // Forces the folder holding path, and so the names in it, to the disk.
    public static void SyncFolder(string path)
    {
        string folder = Path.GetDirectoryName(Path.GetFullPath(path));
        int fd = Syscall.open(folder, OpenFlags.O_RDONLY);
        if (fd < 0)
            return;
        Syscall.fsync(fd);
        Syscall.close(fd);
    }

    static void Check(int result, string path)
    {
        if (result < 0)
            throw new IOException(path + ": " + UnixMarshal.GetErrorDescription(Stdlib.GetLastError()));
    }
}
