#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

// Checks a scene description applies the same way everywhere: a key it does not know is refused
// wherever it appears, and an integer is judged by the number as written, so 18446744073709551615
// is never taken for -1.

// Finds the first key of a JSON object that is not among the known ones.
inline bool FindUnknownKey(const nlohmann::json& object, std::initializer_list<const char*> known, std::string& key)
{
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        bool isKnown = false;
        for (const char* name : known)
            isKnown = isKnown || it.key() == name;
        if (!isKnown)
        {
            key = it.key();
            return true;
        }
    }
    return false;
}

// The value of a JSON integer when it lies in [min, max]; false for anything else.
inline bool JsonIntegerInRange(const nlohmann::json& value, __int128 min, __int128 max, __int128& out)
{
    if (!value.is_number_integer())
        return false;
    out = value.is_number_unsigned() ? __int128(value.get<uint64_t>()) : __int128(value.get<int64_t>());
    return out >= min && out <= max;
}
