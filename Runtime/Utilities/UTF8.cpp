#include "Runtime/Utilities/UTF8.h"

namespace
{
    // The number of bytes after a first byte, as its high bits announce them, legal or not.
    int TrailingBytes(uint8_t first)
    {
        if (first < 0xC0)
            return 0;
        if (first < 0xE0)
            return 1;
        if (first < 0xF0)
            return 2;
        if (first < 0xF8)
            return 3;
        return first < 0xFC ? 4 : 5;
    }

    // Whether the n + 1 bytes of one sequence are legal: no over-long forms, surrogates or values
    // above U+10FFFF, and continuation bytes only after the first.
    bool IsLegal(const uint8_t* sequence, int trailing)
    {
        const uint8_t first = sequence[0];
        if (trailing > 3 || (first >= 0x80 && first < 0xC2) || first > 0xF4)
            return false;
        for (int i = 1; i <= trailing; ++i)
            if (sequence[i] < 0x80 || sequence[i] > 0xBF)
                return false;
        if (trailing == 0)
            return true;
        const uint8_t second = sequence[1];
        switch (first)
        {
        case 0xE0: return second >= 0xA0;
        case 0xED: return second <= 0x9F;
        case 0xF0: return second >= 0x90;
        case 0xF4: return second <= 0x8F;
        default: return true;
        }
    }
}

bool ConvertUTF8toUTF16(const std::string& utf8, dynamic_array<uint16_t>& utf16)
{
    utf16.clear();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const size_t size = utf8.size();
    // One unit per byte at most: a pair of units takes four bytes.
    utf16.reserve(size);
    for (size_t i = 0; i < size;)
    {
        const int trailing = TrailingBytes(bytes[i]);
        if (i + size_t(trailing) >= size)
            return true; // the text ends inside this sequence: what came before stands
        if (!IsLegal(bytes + i, trailing))
        {
            utf16.clear();
            return false;
        }
        static const uint8_t kFirstByteBits[] = { 0x7F, 0x1F, 0x0F, 0x07 };
        uint32_t value = bytes[i] & kFirstByteBits[trailing];
        for (int k = 1; k <= trailing; ++k)
            value = (value << 6) | (bytes[i + k] & 0x3F);
        i += size_t(trailing) + 1;
        if (value <= 0xFFFF)
            utf16.push_back(uint16_t(value));
        else
        {
            utf16.push_back(uint16_t(0xD800 + ((value - 0x10000) >> 10)));
            utf16.push_back(uint16_t(0xDC00 + ((value - 0x10000) & 0x3FF)));
        }
    }
    return true;
}
