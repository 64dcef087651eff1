#pragma once
#include <string>

// One process at a time on a user folder: two would share one save, and the last to write would
// win. The lock is the system's own on a file of the folder, so it goes with the process however
// that ends; the file names the process that holds it.
namespace host
{
    inline constexpr const char* kUserFolderLockName = "Morvask.lock";

    enum UserFolderLockResult
    {
        kUserFolderTaken,
        // Another process holds the folder: holder is its process id, 0 when it wrote none.
        kUserFolderHeld,
        // No lock file could be made (a folder that takes none cannot keep a save either).
        kUserFolderUnlockable,
    };

    // Takes the folder's lock for the rest of the process (again for the folder it holds already),
    // making the folder, owner-only, where it is missing.
    UserFolderLockResult TakeUserFolderLock(const std::string& folder, int& holder, std::string& error);
    // Takes the group's and the others' rights away from the folder and everything in it (a folder
    // copied in keeps its old modes); links are left as they are. False with the first failure.
    bool TightenUserFolder(const std::string& folder, std::string& error);
    // Asks the process holding a folder to bring its window forward; false when it is gone.
    bool AskToComeForward(int process);
}
