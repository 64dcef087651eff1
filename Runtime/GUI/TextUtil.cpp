/*
 * Text is held either as a borrowed view or as an owned copy, and m_Owns tells the two apart.
 * Copying and the conversion from UTF-8 go through CopyFrom, which allocates and sets the flag.
 * Release frees only what the flag marks and leaves the record empty, so views and copies can
 * share one destructor.
 */
#include "Runtime/GUI/TextUtil.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <cstring>
#include <string_view>

UTF16String::UTF16String(const uint16_t* text, int length)
    : m_Text(length > 0 ? const_cast<uint16_t*>(text) : nullptr), m_Length(length > 0 ? length : 0)
{
}

UTF16String UTF16String::FromUTF8(const std::string& utf8)
{
    dynamic_array<uint16_t> units(kMemUTF16String);
    UTF16String result;
    if (ConvertUTF8toUTF16(utf8, units))
        result.CopyFrom(units.data(), int(units.size()));
    return result;
}

UTF16String::UTF16String(const UTF16String& other) { CopyFrom(other.m_Text, other.m_Length); }

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
    {
        // CopyFrom overwrites m_Text without freeing it and returns early on empty text, so the
        // old characters must be freed and the fields cleared first.
        Release();
        CopyFrom(other.m_Text, other.m_Length);
    }
    return *this;
}

UTF16String::~UTF16String() { Release(); }

bool UTF16String::operator==(const UTF16String& other) const
{
    // Two empty texts are equal without calling memcmp, since their pointers are null.
    return m_Length == other.m_Length &&
           (m_Length == 0 || std::memcmp(m_Text, other.m_Text, size_t(m_Length) * sizeof(uint16_t)) == 0);
}

size_t UTF16String::Hash() const
{
    return std::hash<std::u16string_view>()(
        std::u16string_view(reinterpret_cast<const char16_t*>(m_Text), size_t(m_Length)));
}

void UTF16String::CopyFrom(const uint16_t* text, int length)
{
    if (length <= 0)
        return;
    const size_t bytes = size_t(length) * sizeof(uint16_t);
    m_Text = static_cast<uint16_t*>(AllocateDefaultAligned(bytes, kMemUTF16String, __FILE__, __LINE__));
    std::memcpy(m_Text, text, bytes);
    m_Length = length;
    m_Owns = true;
}

void UTF16String::Release()
{
    if (m_Owns)
        FreeWithLabel(m_Text, kMemUTF16String);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}
