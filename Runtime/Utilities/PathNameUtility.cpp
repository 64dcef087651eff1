/*
 * Splits and joins path names by searching for the last '/' and the last '.', returning new
 * strings rather than views into the arguments. The two extension functions share
 * FindExtensionDot, so they agree on where an extension starts. A missing separator or dot is no
 * error: the result is then the whole path or an empty string.
 */
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>

namespace
{
    // Position of the extension's dot, or npos when the last component has none.
    size_t FindExtensionDot(std::string_view path)
    {
        size_t dot = path.rfind('.');
        if (dot == std::string_view::npos)
            return dot;
        size_t slash = path.rfind('/');
        // A dot before the last slash belongs to a directory: "a.b/c" has its dot at 1 and its
        // slash at 3, so there is no extension.
        return slash != std::string_view::npos && slash > dot ? std::string_view::npos : dot;
    }
}

bool IsAbsoluteFilePath(std::string_view path) { return !path.empty() && path[0] == '/'; }

std::string AppendPathName(std::string_view a, std::string_view b) { return AppendPathNameWithSeparator(a, b, '/'); }

std::string AppendPathNameWithSeparator(std::string_view a, std::string_view b, char separator)
{
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);

    std::string result;
    result.reserve(a.size() + b.size() + 1);
    result.append(a);
    bool aHas = a.back() == separator;
    bool bHas = b.front() == separator;
    // With '/', "a/" and "/b" lose one separator, "a" and "b" gain one, and "a/" and "b" are
    // joined as they are; the result is "a/b" each time.
    if (aHas && bHas)
        b.remove_prefix(1);
    else if (!aHas && !bHas)
        result += separator;
    result.append(b);
    return result;
}

std::string AppendPathNameExtension(std::string_view path, std::string_view extension)
{
    if (extension.empty())
        return std::string(path);
    std::string result;
    result.reserve(path.size() + extension.size() + 1);
    result.append(path);
    result += '.';
    result.append(extension);
    return result;
}

std::string GetPathNameExtension(std::string_view path)
{
    size_t dot = FindExtensionDot(path);
    // "name." gives an empty string too, just as a path without a dot does.
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string DeletePathNameExtension(std::string_view path)
{
    // Without a dot the length is npos, which substr cuts to the whole path.
    return std::string(path.substr(0, FindExtensionDot(path)));
}

std::string GetLastPathNameComponent(std::string_view path)
{
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DeleteLastPathNameComponent(std::string_view path)
{
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

void ConvertBackslashesToSlashes(std::string& path) { std::replace(path.begin(), path.end(), '\\', '/'); }

bool IsSubPath(std::string_view path, std::string_view base)
{
    if (base.size() > path.size())
        return false;
    for (size_t i = 0; i < base.size(); ++i)
        if (ToLower(path[i]) != ToLower(base[i]))
            return false;
    // The character after the prefix must be a slash, so "/data/foobar" does not lie under
    // "/data/foo". An empty base matches every path.
    return path.size() == base.size() || base.empty() || path[base.size()] == '/';
}
