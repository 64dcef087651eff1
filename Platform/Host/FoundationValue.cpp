/*
 * Builds tagged values and turns JSON text into a tree of them. The factories set the kind, the
 * number's type code and the one field that carries the content, leaving the rest at their
 * defaults. ParseFoundationJSON lets the JSON library read the whole text first, then FromJSON
 * walks the result recursively, making values through those factories and counting depth to bound
 * its own recursion.
 */
#include "Platform/Host/FoundationValue.h"
#include <nlohmann/json.hpp>
#include <limits>

namespace host
{
    FoundationValue FoundationValue::String(std::string text)
    {
        FoundationValue value = Make(kString);
        value.bytes = std::move(text);
        return value;
    }

    FoundationValue FoundationValue::Data(std::string data)
    {
        FoundationValue value = Make(kData);
        value.bytes = std::move(data);
        return value;
    }

    FoundationValue FoundationValue::Date(double secondsSinceReferenceDate)
    {
        FoundationValue value = Make(kDate);
        value.real = secondsSinceReferenceDate;
        return value;
    }

    // A boolean is a number told apart by its type code alone. As equality compares every field,
    // Boolean(true), Int32(1) and Int64(1) all differ.
    FoundationValue FoundationValue::Boolean(bool flag)
    {
        FoundationValue value = Make(kNumber);
        value.numberType = 'c';
        value.integer = flag ? 1 : 0;
        return value;
    }

    FoundationValue FoundationValue::Int32(int32_t number)
    {
        FoundationValue value = Make(kNumber);
        value.numberType = 'i';
        value.integer = number;
        return value;
    }

    FoundationValue FoundationValue::Int64(int64_t number)
    {
        FoundationValue value = Make(kNumber);
        value.numberType = 'q';
        value.integer = number;
        return value;
    }

    // The float is widened as it stands: 0.1f is kept as about 0.10000000149, not as the double
    // 0.1.
    FoundationValue FoundationValue::Single(float number)
    {
        FoundationValue value = Make(kNumber);
        value.numberType = 'f';
        value.real = number;
        return value;
    }

    FoundationValue FoundationValue::Double(double number)
    {
        FoundationValue value = Make(kNumber);
        value.numberType = 'd';
        value.real = number;
        return value;
    }

    // Relies on keys and elements having the same length and order. The pointer leads into
    // elements, so adding an entry afterwards may leave it dangling.
    const FoundationValue* FoundationValue::Find(const std::string& key) const
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return &elements[i];
        return nullptr;
    }

    void FoundationValue::Set(const std::string& key, FoundationValue value)
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
            {
                elements[i] = std::move(value);
                return;
            }
        Append(key, std::move(value));
    }

    // Does not look for the key: after a duplicate, Find and Set would reach just the first of the
    // two entries.
    void FoundationValue::Append(std::string key, FoundationValue value)
    {
        keys.push_back(std::move(key));
        elements.push_back(std::move(value));
    }

    namespace
    {
        // depth is the level of this value, 1 at the top. The limit is tested for containers only:
        // an array at level 64 may hold numbers, but even an empty array inside it fails. On
        // false, value may be left partly filled.
        bool FromJSON(const nlohmann::json& json, int depth, FoundationValue& value)
        {
            switch (json.type())
            {
            case nlohmann::json::value_t::object:
                if (depth > kMaxFoundationValueDepth)
                    return false;
                // The reader keeps one entry a key: the keys are unique.
                value = FoundationValue::Dictionary();
                value.keys.reserve(json.size());
                value.elements.reserve(json.size());
                // The library's default object is sorted by key, so entries arrive in that order,
                // not in the order of the text.
                for (auto it = json.begin(); it != json.end(); ++it)
                {
                    FoundationValue element;
                    if (!FromJSON(it.value(), depth + 1, element))
                        return false;
                    value.Append(it.key(), std::move(element));
                }
                return true;
            case nlohmann::json::value_t::array:
                if (depth > kMaxFoundationValueDepth)
                    return false;
                value = FoundationValue::Array();
                // Sized beforehand so that each child is built in its final place.
                value.elements.resize(json.size());
                for (size_t i = 0; i < json.size(); ++i)
                    if (!FromJSON(json[i], depth + 1, value.elements[i]))
                        return false;
                return true;
            case nlohmann::json::value_t::string: value = FoundationValue::String(json.get<std::string>()); return true;
            case nlohmann::json::value_t::boolean: value = FoundationValue::Boolean(json.get<bool>()); return true;
            case nlohmann::json::value_t::number_integer:
            case nlohmann::json::value_t::number_unsigned: {
                // Must come before the signed read below, which would turn 9223372036854775808
                // into a negative number; here it becomes a double, near 9.22e18.
                if (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
                {
                    value = FoundationValue::Double(json.get<double>());
                    return true;
                }
                const int64_t number = json.get<int64_t>();
                // 2147483647 still gets the code 'i'; 2147483648 gets 'q'.
                const bool fits =
                    number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
                value = fits ? FoundationValue::Int32(int32_t(number)) : FoundationValue::Int64(number);
                return true;
            }
            // The way a number is written decides: 1.0 and 1e3 arrive here and stay doubles though
            // they are whole.
            case nlohmann::json::value_t::number_float:
                value = FoundationValue::Double(json.get<double>());
                return true;
            default: value = FoundationValue(); return true;
            }
        }
    }

    bool ParseFoundationJSON(const std::string& text, FoundationValue& value, std::string& error)
    {
        // The reader keeps its own stack, so deep text cannot exhaust the thread's.
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        // Parsing was told not to throw, so malformed text shows up as a discarded value. The
        // caller's value is still untouched at this point.
        if (json.is_discarded())
        {
            error = "not JSON";
            return false;
        }
        if (!FromJSON(json, 1, value))
        {
            error = "nested deeper than " + std::to_string(kMaxFoundationValueDepth) + " levels";
            return false;
        }
        return true;
    }
}
