#pragma once
#include <string>

// Files only their owner may read, written whole: the text goes to a file beside the target, which
// is then renamed over it, so a crash leaves the old contents or the new, never half of them.
namespace host
{
    // Makes the missing folders above path; false with the system's reason.
    bool WriteOwnerOnlyFile(const std::string& path, const std::string& text, std::string& error);
}
