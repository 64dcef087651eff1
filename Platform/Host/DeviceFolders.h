#pragma once
#include <string>

// Stands in for the device's folder queries: the application bundle and the user's
// search-path folders (documents, caches) become their Linux counterparts.
namespace host
{
    // Search-path folder kinds, numbered as the device numbers them.
    enum UserDirectoryKind
    {
        kLibraryDirectory = 5,
        kDocumentDirectory = 9,
        kCachesDirectory = 13,
    };

    // The folder of the running executable, found once; SetBundlePath replaces it
    // (the player and tests point it elsewhere). Main thread.
    const std::string& GetBundlePath();
    void SetBundlePath(const std::string& path);

    // Documents: $XDG_DATA_HOME/Morvask (default ~/.local/share/Morvask); caches:
    // $XDG_CACHE_HOME/Morvask (default ~/.cache/Morvask); library: the documents folder's
    // "Library" (preferences, the install's identifier). "" for other kinds or when
    // no home folder is known. The folder is not created.
    std::string GetUserDirectory(int kind);

    // Makes the folders above path that are missing, owner-only; false with errno set.
    bool CreateParentFolders(const std::string& path);
}
