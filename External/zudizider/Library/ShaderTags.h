#pragma once
#include <string>

namespace ZudiziDer
{
    // The most tag names the process keeps; shader text cannot grow the table past it.
    const int kMaxShaderTags = 4096;

    // The id of a tag name (ASCII case-insensitive), giving a new name the next id.
    // A new name while the table is full is refused with a logged error and gives -1.
    int GetShaderTagID(const std::string& name);
    // The name first seen for an id, or "<unknown tag>".
    const std::string& GetShaderTagName(int id);
    // Empties the table (at shutdown).
    void CleanupShaderTags();
}
