#pragma once
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

// Checks a scene description applies the same way everywhere: a key it does not know is refused
// wherever it appears, and an integer is judged by the number as written, so 18446744073709551615
// is never taken for -1.

// A text from the description as an error message shows it: control characters escaped, so the
// message stays one line, and cut short after 80 bytes.
inline std::string PrintableText(const std::string& text)
{
    const size_t kShown = 80;
    const std::string quoted =
        nlohmann::json(text.substr(0, kShown)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2) + (text.size() > kShown ? "..." : "");
}

// The object of a description's list whose "id" is id, or nullptr.
inline nlohmann::json* FindObject(nlohmann::json& objects, int64_t id)
{
    for (nlohmann::json& object : objects)
        if (object.is_object() && object.contains("id") && object["id"] == id)
            return &object;
    return nullptr;
}

// Finds the first key of a JSON object that is not among the known ones, as PrintableText shows it.
inline bool FindUnknownKey(const nlohmann::json& object, std::initializer_list<const char*> known, std::string& key)
{
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        bool isKnown = false;
        for (const char* name : known)
            isKnown = isKnown || it.key() == name;
        if (!isKnown)
        {
            key = PrintableText(it.key());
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
