/*
 * Turns shader property names into integer handles and back, through one process-wide registry
 * shared by all callers. Init looks in the registry first, then asks the device's built-in tables,
 * and only then hands out the next ordinary number; whichever way the handle was found, it is
 * stored so that the next lookup ends at the registry. The registry and the built-in tables are
 * set up by the first Init and live until CleanupFastPropertyNames, after which old handles no
 * longer stand for the names they were made from.
 */
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace
{
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
    };

    // Name → handle for every name looked up so far, built-ins included: a name seen before is found
    // by its hash, without a copy of it. Scripts look up names such as a material's texture by string
    // on every call.
    std::unique_ptr<std::unordered_map<std::string, int, NameHash, std::equal_to<>>> s_Registry;
    // The number the next new ordinary name gets. It stays below 65536 when assigned, so an
    // ordinary handle never reaches the two class bits.
    int s_NextOrdinary = 0;
}

namespace ZudiziDer
{
    void FastPropertyName::Init(const char* name)
    {
        if (!s_Registry)
        {
            InitializeBuiltinShaderParamNames();
            s_Registry = std::make_unique<std::unordered_map<std::string, int, NameHash, std::equal_to<>>>();
        }
        auto it = s_Registry->find(std::string_view(name));
        if (it != s_Registry->end())
        {
            index = it->second;
            return;
        }
        std::string key(name);

        // Indexed by the kind that the loop below casts, so the order has to follow
        // BuiltinShaderParamKind.
        static const int kMarks[kBuiltinParamKindCount] = { kBuiltinVectorMark, kBuiltinMatrixMark,
                                                            kBuiltinTextureMark };
        for (int kind = 0; kind < kBuiltinParamKindCount; ++kind)
        {
            int number = FindBuiltinShaderParam(static_cast<BuiltinShaderParamKind>(kind), name);
            if (number >= 0)
            {
                // The mark fills the top two bits and the device's number the low ones: texture 5
                // becomes 0xC0000005, and BuiltinIndex gives 5 again.
                index = number | kMarks[kind];
                s_Registry->emplace(std::move(key), index);
                return;
            }
        }

        if (s_NextOrdinary >= kMaxOrdinaryNames)
        {
            ErrorStringAt(FormatString("Too many shader property names (%d), '%s' is not registered", kMaxOrdinaryNames,
                                       name),
                          "External/zudizider/Library/properties", __LINE__);
            // The refused name is not stored, so each later Init with it searches the tables and
            // logs again.
            index = -1;
            return;
        }
        index = s_NextOrdinary++;
        s_Registry->emplace(std::move(key), index);
    }

    const char* FastPropertyName::GetName() const
    {
        static const char kNonInit[] = "<noninit>";
        if (index == -1)
            return kNonInit;
        if (IsBuiltin())
        {
            BuiltinShaderParamKind kind = IsBuiltinVector()   ? kBuiltinVectorParam
                                          : IsBuiltinMatrix() ? kBuiltinMatrixParam
                                                              : kBuiltinTexture;
            const char* builtin = GetBuiltinShaderParamName(kind, BuiltinIndex());
            return builtin ? builtin : kNonInit;
        }
        // Handles are not indexed, so this walks the whole registry. The returned pointer belongs
        // to the registry's key and lasts until the clean-up.
        if (s_Registry)
            for (const auto& entry : *s_Registry)
                if (entry.second == index)
                    return entry.first.c_str();
        return kNonInit;
    }

    int GetPropertyNameIndex(const char* name)
    {
        FastPropertyName handle;
        handle.Init(name);
        return handle.index;
    }

    void CleanupFastPropertyNames()
    {
        s_Registry.reset();
        s_NextOrdinary = 0;
        CleanupBuiltinShaderParamNames();
    }
}
