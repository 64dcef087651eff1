/*
 * Converts text between managed UTF-16 strings and native UTF-8, and makes managed arrays of
 * strings. Both directions try an ASCII path through a stack buffer first and give up at the first
 * character outside ASCII, after which the runtime converts the whole text afresh. The overloads
 * of MonoStringNew all end in the one that takes a terminated pointer.
 */
#include "Runtime/Mono/ScriptingStrings.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

namespace
{
    // Room for the longest fast-path string and its terminator.
    const int kFastPathLength = 256;
}

std::string MonoStringToCpp(MonoString* string)
{
    if (string == nullptr)
        return std::string();
    const int length = mono_string_length(string);
    const mono_unichar2* chars = mono_string_chars(string);
    if (length <= kFastPathLength)
    {
        char narrow[kFastPathLength + 1];
        int i = 0;
        for (; i < length && chars[i] < 128; ++i)
            narrow[i] = char(chars[i]);
        // The loop stops early at a character of 128 or above. Falling short of length therefore
        // means the partly filled buffer is dropped.
        if (i == length)
            return std::string(narrow, size_t(length));
    }
    char* utf8 = mono_string_to_utf8(string);
    if (utf8 == nullptr)
        return std::string();
    // The runtime allocated the UTF-8 text, so it is copied before mono_free releases it.
    std::string result(utf8);
    mono_free(utf8);
    return result;
}

MonoString* MonoStringNew(const char* text)
{
    MonoDomain* domain = mono_domain_get();
    if (text == nullptr)
        return mono_string_empty(domain);
    // Short ASCII, the common case, widens on the stack; the runtime's own conversion goes through
    // a buffer on the heap.
    mono_unichar2 wide[kFastPathLength];
    size_t length = 0;
    for (; length < size_t(kFastPathLength) && text[length] != '\0' && static_cast<unsigned char>(text[length]) < 128;
         ++length)
        wide[length] = mono_unichar2(text[length]);
    // Exactly 256 ASCII characters still pass: the loop ends with length at 256 and the terminator
    // is read from text[256]. With 257 characters that place holds a character, and the runtime
    // converts instead.
    if (text[length] == '\0')
        return mono_string_new_utf16(domain, wide, int32_t(length));
    MonoString* string = mono_string_new_wrapper(text);
    return string != nullptr ? string : mono_string_empty(domain);
}

MonoString* MonoStringNew(const std::string& text) { return MonoStringNew(text.c_str()); }

// The copy supplies the terminator that the pointer version looks for, so text itself needs none.
MonoString* MonoStringNew(const char* text, size_t length) { return MonoStringNew(std::string(text, length)); }

bool MonoStringEqualsAscii(MonoString* string, std::string_view text)
{
    if (string == nullptr || size_t(mono_string_length(string)) != text.size())
        return false;
    const mono_unichar2* chars = mono_string_chars(string);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // Bytes outside ASCII are refused because a byte is not a UTF-16 unit: the single byte
        // 0xE9 would otherwise equal the character U+00E9, though it is not that character in
        // UTF-8.
        if (byte == 0 || byte >= 128 || chars[i] != byte)
            return false;
    }
    return true;
}

MonoArray* StringListToMonoArray(const std::vector<std::string>& strings)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), strings.size());
    // Storing through mono_array_setref tells the garbage collector of the reference, which a
    // plain write would not.
    for (size_t i = 0; i < strings.size(); ++i)
        mono_array_setref(array, i, MonoStringNew(strings[i]));
    return array;
}

// The array must not be null; the variant below accepts null as length 0.
int ManagedArrayLength(MonoArray* array) { return int(mono_array_length(array)); }

int ManagedArrayLengthOrZero(MonoArray* array) { return array != nullptr ? ManagedArrayLength(array) : 0; }
