#pragma once
#include <cstdint>
#include <string>

// Keyword numbers run from 0 to 63; kShaderKeywordCount (64) is what a full table answers for a new
// name, and it lies outside every set.
const int kShaderKeywordCount = 64;

// The number of a keyword name, registering it while the table holds fewer than 64 names.
// The table starts with the nineteen built-in names. Main thread only.
int GetShaderKeywordIndex(const std::string& name);

// Frees the keyword table; the next look-up starts again from the built-in names.
void CleanupShaderKeywords();

// 64 keyword bits in two words, bit n for keyword n. A number outside 0..63 changes nothing and tests false.
struct ShaderKeywordSet
{
    uint32_t bits[2] = { 0, 0 };

    void Enable(int index)
    {
        if (index >= 0 && index < kShaderKeywordCount)
            bits[index >> 5] |= 1u << (index & 31);
    }
    void Disable(int index)
    {
        if (index >= 0 && index < kShaderKeywordCount)
            bits[index >> 5] &= ~(1u << (index & 31));
    }
    bool IsEnabled(int index) const
    {
        return index >= 0 && index < kShaderKeywordCount && (bits[index >> 5] & (1u << (index & 31))) != 0;
    }
    void Reset() { bits[0] = bits[1] = 0; }
};

// The global keyword set the render loops and scripts switch.
extern ShaderKeywordSet g_ShaderKeywords;
