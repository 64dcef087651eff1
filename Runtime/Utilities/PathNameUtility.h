#pragma once
#include <string>
#include <string_view>

// Path names with '/' as the separator. Pure text: nothing here touches the file system.

bool IsAbsoluteFilePath(std::string_view path);

// Joins with exactly one separator at the joint; an empty side gives the other side.
std::string AppendPathName(std::string_view a, std::string_view b);
std::string AppendPathNameWithSeparator(std::string_view a, std::string_view b, char separator);

// path.extension, or the path alone for an empty extension.
std::string AppendPathNameExtension(std::string_view path, std::string_view extension);
// The extension is what follows the last '.' after the last '/', without the dot.
std::string GetPathNameExtension(std::string_view path);
std::string DeletePathNameExtension(std::string_view path);

// What follows the last '/', or the whole path.
std::string GetLastPathNameComponent(std::string_view path);
// What precedes the last '/', or "" when there is none.
std::string DeleteLastPathNameComponent(std::string_view path);

void ConvertBackslashesToSlashes(std::string& path);

// True when base is a prefix of path ignoring ASCII case and ends at a component boundary of path.
bool IsSubPath(std::string_view path, std::string_view base);
