/*
 * Builds the application's folder paths: the data folders are only composed from the bundle path,
 * while the user folders are also created on request, so each call for one of those may touch the
 * disk.
 */
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    std::string ExistingUserDirectory(int kind)
    {
        std::string folder = host::GetUserDirectory(kind);
        // An empty path is refused first, since it would otherwise be resolved against the base
        // directory.
        if (folder.empty() || !CreateDirectoryRecursive(folder))
            return std::string();
        return folder;
    }
}

std::string GetDataPath() { return AppendPathName(host::GetBundlePath(), "Data"); }

std::string GetStreamingAssetsPath() { return AppendPathName(GetDataPath(), "Raw"); }

std::string GetPersistentDataPath() { return ExistingUserDirectory(host::kDocumentDirectory); }

std::string GetTemporaryCachePath() { return ExistingUserDirectory(host::kCachesDirectory); }
