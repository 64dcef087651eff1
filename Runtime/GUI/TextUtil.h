#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// UTF-16 code units, not zero-terminated. A record made from a pointer and a length is a view of
// characters someone else keeps alive; a copy always owns its characters.
class UTF16String
{
public:
    UTF16String() = default;
    UTF16String(const uint16_t* text, int length);
    // Invalid UTF-8 gives an empty text.
    static UTF16String FromUTF8(const std::string& utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    const uint16_t* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool IsOwner() const { return m_Owns; }
    bool operator==(const UTF16String& other) const;
    bool operator!=(const UTF16String& other) const { return !(*this == other); }
    size_t Hash() const;

private:
    void CopyFrom(const uint16_t* text, int length);
    void Release();

    uint16_t* m_Text = nullptr;
    int m_Length = 0;
    bool m_Owns = false;
};
