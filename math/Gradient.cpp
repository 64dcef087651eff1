/*
 * Evaluates a gradient whose colour and alpha keys have separate times and counts but share one
 * key array, rgb read for the former and a for the latter. Times are 16-bit words, 65535 standing
 * for 1.
 */
#include "math/Gradient.h"
#include <algorithm>

uint16_t NormalizedToWord(float t) { return static_cast<uint16_t>(std::clamp(t, 0.0F, 1.0F) * 65535.0F + 0.5F); }

float WordToNormalized(uint16_t w) { return w / 65535.0F; }

float InverseLerpFast01(float a, float b, float value)
{
    // The floor avoids division by zero when two keys coincide. The clamp applies to the distance
    // from a, so the result stays within 1 only while value does not pass b.
    const float range = std::max(b - a, 0.0001F);
    return std::clamp(value - a, 0.0F, 1.0F) / range;
}

Gradient::Gradient() : m_ColorTimes {}, m_AlphaTimes {}, m_NumColorKeys(2), m_NumAlphaKeys(2)
{
    m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
}

namespace
{
    // Which keys bracket the time: previous and next index, and the blend factor between them.
    struct KeySpan
    {
        int previous, next;
        float factor;
    };

    KeySpan FindKeySpan(const uint16_t* times, int count, float time)
    {
        // Times must ascend. With keys at 0 and 65535, time 0.25 becomes word 16384 and gives keys
        // 0 and 1 with factor 0.25.
        const uint16_t word = NormalizedToWord(time);
        for (int i = 0; i < count; ++i)
        {
            if (word < times[i])
            {
                // Before the first key both ends are key 0, which holds its value.
                const int previous = std::max(i - 1, 0);
                const float factor =
                    InverseLerpFast01(WordToNormalized(times[previous]), WordToNormalized(times[i]), time);
                return { previous, i, factor };
            }
        }
        // At or past the last key, that key holds.
        const int last = std::max(count - 1, 0);
        return { last, last, 0.0F };
    }
}

ColorRGBA32 Gradient::Evaluate(float time) const
{
    ColorRGBAf result(1.0F, 1.0F, 1.0F, 1.0F);
    if (m_NumColorKeys > 0)
    {
        // Keeps the key index below kGradientMaxNumKeys whatever count is stored.
        const int count = std::min<int>(m_NumColorKeys, kGradientMaxNumKeys);
        const KeySpan span = FindKeySpan(m_ColorTimes, count, time);
        const ColorRGBAf from = m_Keys[span.previous].ToColorRGBAf();
        const ColorRGBAf to = m_Keys[span.next].ToColorRGBAf();
        const ColorRGBAf color = Lerp(from, to, span.factor);
        result.r = color.r;
        result.g = color.g;
        result.b = color.b;
    }
    if (m_NumAlphaKeys > 0)
    {
        const int count = std::min<int>(m_NumAlphaKeys, kGradientMaxNumKeys);
        const KeySpan span = FindKeySpan(m_AlphaTimes, count, time);
        const float from = m_Keys[span.previous].a / 255.0F;
        const float to = m_Keys[span.next].a / 255.0F;
        result.a = to * span.factor + from * (1.0F - span.factor);
    }
    return ColorRGBA32(result);
}
