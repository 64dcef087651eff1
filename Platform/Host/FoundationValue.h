#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stands in for the property-list objects the device's notifications carry in their user info
// (dictionaries, arrays, strings, data, dates, numbers and the null object). A value owns its
// children; it is a tree, never a graph, so it cannot hold itself.
namespace host
{
    struct FoundationValue
    {
        enum Kind
        {
            kNull,
            kDictionary,
            kArray,
            kString,
            kData,
            kDate,
            kNumber,
        };

        Kind kind = kNull;
        // A number's type code as the device reports it: 'c' boolean, 'i' 32-bit, 'q' 64-bit
        // integer, 'f' single, 'd' double; other codes are numbers scripts cannot read.
        char numberType = 'i';
        int64_t integer = 0;
        // A double number, or a date as seconds since 2001-01-01 00:00:00 UTC.
        double real = 0.0;
        // A string's UTF-8 text or data's bytes.
        std::string bytes;
        // A dictionary's keys, unique, beside its values in elements; an array's elements.
        std::vector<std::string> keys;
        std::vector<FoundationValue> elements;

        static FoundationValue Dictionary() { return Make(kDictionary); }
        static FoundationValue Array() { return Make(kArray); }
        static FoundationValue String(std::string text);
        static FoundationValue Data(std::string data);
        static FoundationValue Date(double secondsSinceReferenceDate);
        static FoundationValue Boolean(bool value);
        static FoundationValue Int32(int32_t value);
        static FoundationValue Int64(int64_t value);
        static FoundationValue Single(float value);
        static FoundationValue Double(double value);

        // A dictionary's value for the key, or null; setting replaces an entry of the same key.
        // Both look through the keys: a dictionary filled from keys known to be unique appends.
        const FoundationValue* Find(const std::string& key) const;
        void Set(const std::string& key, FoundationValue value);
        void Append(std::string key, FoundationValue value);

        bool operator==(const FoundationValue& other) const = default;

    private:
        static FoundationValue Make(Kind kind)
        {
            FoundationValue value;
            value.kind = kind;
            return value;
        }
    };

    // Dictionaries and arrays nest no deeper than this, the top level counting as 1.
    constexpr int kMaxFoundationValueDepth = 64;

    // JSON as the device's reader gives it: objects are dictionaries, arrays arrays, strings
    // strings, true and false booleans, whole numbers 32-bit integers (64-bit beyond that range),
    // other numbers doubles, null the null object. False with the reason for text that is not
    // JSON or that nests deeper than kMaxFoundationValueDepth.
    bool ParseFoundationJSON(const std::string& text, FoundationValue& value, std::string& error);
}
