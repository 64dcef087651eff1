/*
 * Interns tag names as dense ids: a new name takes the table's size at that moment, so ids run 0,
 * 1, 2 and stay unique because entries are never erased one by one. The functions share one
 * process-wide map. Clearing it restarts the numbering at 0, so ids from before then must not be
 * used afterwards.
 */
#include "External/zudizider/Library/ShaderTags.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <map>

namespace
{
    char ToLowerASCII(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

    struct CaseInsensitiveLess
    {
        bool operator()(const std::string& a, const std::string& b) const
        {
            size_t n = a.size() < b.size() ? a.size() : b.size();
            for (size_t i = 0; i < n; ++i)
            {
                // Bytes above 127 compare as unsigned, so their order does not depend on whether
                // plain char is signed.
                unsigned char ca = static_cast<unsigned char>(ToLowerASCII(a[i]));
                unsigned char cb = static_cast<unsigned char>(ToLowerASCII(b[i]));
                if (ca != cb)
                    return ca < cb;
            }
            return a.size() < b.size();
        }
    };

    typedef std::map<std::string, int, CaseInsensitiveLess> TagMap;

    TagMap& Tags()
    {
        static TagMap tags;
        return tags;
    }
}

namespace ZudiziDer
{
    int GetShaderTagID(const std::string& name)
    {
        TagMap& tags = Tags();
        auto it = tags.find(name);
        if (it != tags.end())
            return it->second;
        // Only new names reach this test, so known tags keep resolving when the table is full.
        if (tags.size() >= static_cast<size_t>(kMaxShaderTags))
        {
            ErrorStringAt(FormatString("Too many shader tags (%d), tag '%s' is ignored", kMaxShaderTags, name.c_str()),
                          "External/zudizider/Library/tags", __LINE__);
            return -1;
        }
        int id = static_cast<int>(tags.size());
        tags.emplace(name, id);
        return id;
    }

    const std::string& GetShaderTagName(int id)
    {
        static const std::string kUnknown = "<unknown tag>";
        // The map is ordered by name, so finding an id takes a scan.
        for (const auto& entry : Tags())
            if (entry.second == id)
                return entry.first;
        return kUnknown;
    }

    void CleanupShaderTags() { Tags().clear(); }
}
