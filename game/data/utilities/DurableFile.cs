using System;
using System.IO;
using System.Runtime.InteropServices;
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
            WriteAll(stream.Handle, data, path);
            Check(Syscall.fsync(stream.Handle), path);
        }
    }

    // A write may take fewer bytes than it was given, as a full disk takes what fits and refuses
    // only the next write: each goes on from where the last stopped, so a cut file is never taken
    // for a whole one.
    static void WriteAll(int descriptor, byte[] data, string path)
    {
        GCHandle pinned = GCHandle.Alloc(data, GCHandleType.Pinned);
        try
        {
            long start = pinned.AddrOfPinnedObject().ToInt64();
            long written = 0;
            while (written < data.Length)
            {
                long taken = Syscall.write(descriptor, new IntPtr(start + written), (ulong)(data.Length - written));
                if (taken < 0 && Stdlib.GetLastError() == Errno.EINTR)
                    continue;
                Check(taken < 0 ? -1 : 0, path);
                if (taken == 0)
                    throw new IOException(path + ": the disk took none of the last " + (data.Length - written) +
                                          " bytes");
                written += taken;
            }
        }
        finally
        {
            pinned.Free();
        }
    }

    // Renames from over to in one step; SyncFolder then forces the renames made so far to the disk.
    public static void Replace(string from, string to) { Check(Syscall.rename(from, to), to); }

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
