#include "Runtime/Utilities/UTF8.h"

namespace
{
    const uint16_t kReplacementCharacter = 0xFFFD;

    // The sequence length of a lead byte and the range its second byte must lie in, which excludes
    // over-long forms, surrogates and values above U+10FFFF; length 0 for a byte that cannot lead.
    struct LeadByte
    {
        int length;
        uint8_t secondLow, secondHigh;
    };

    LeadByte Classify(uint8_t lead)
    {
        if (lead >= 0xC2 && lead <= 0xDF)
            return { 2, 0x80, 0xBF };
        if (lead == 0xE0)
            return { 3, 0xA0, 0xBF };
        if (lead == 0xED)
            return { 3, 0x80, 0x9F };
        if (lead >= 0xE1 && lead <= 0xEF)
            return { 3, 0x80, 0xBF };
        if (lead == 0xF0)
            return { 4, 0x90, 0xBF };
        if (lead >= 0xF1 && lead <= 0xF3)
            return { 4, 0x80, 0xBF };
        if (lead == 0xF4)
            return { 4, 0x80, 0x8F };
        return { 0, 0, 0 };
    }
}

bool ConvertUTF8toUTF16(const std::string& utf8, dynamic_array<uint16_t>& utf16)
{
    utf16.clear();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const size_t size = utf8.size();
    bool valid = true;
    size_t i = 0;
    while (i < size)
    {
        const uint8_t lead = bytes[i];
        if (lead < 0x80)
        {
            utf16.push_back(lead);
            ++i;
            continue;
        }
        const LeadByte kind = Classify(lead);
        uint32_t value = kind.length == 2 ? lead & 0x1F : kind.length == 3 ? lead & 0x0F : lead & 0x07;
        size_t next = i + 1;
        int taken = 1;
        while (kind.length != 0 && taken < kind.length && next < size)
        {
            const uint8_t byte = bytes[next];
            const bool fits =
                taken == 1 ? byte >= kind.secondLow && byte <= kind.secondHigh : byte >= 0x80 && byte <= 0xBF;
            if (!fits)
                break;
            value = (value << 6) | (byte & 0x3F);
            ++next;
            ++taken;
        }
        i = next;
        if (kind.length == 0 || taken < kind.length)
        {
            utf16.push_back(kReplacementCharacter);
            valid = false;
        }
        else if (value <= 0xFFFF)
            utf16.push_back(uint16_t(value));
        else
        {
            utf16.push_back(uint16_t(0xD800 + ((value - 0x10000) >> 10)));
            utf16.push_back(uint16_t(0xDC00 + ((value - 0x10000) & 0x3FF)));
        }
    }
    return valid;
}
