#pragma once
#include "math/Color.h"
#include <cstdint>

constexpr int kGradientMaxNumKeys = 8;

// Up to 8 colour keys and 8 alpha keys; times are words, 0 to 65,535 for 0.0 to 1.0. Colour key i
// uses the red, green and blue of m_Keys[i], alpha key i its alpha.
class Gradient
{
public:
    ColorRGBA32 m_Keys[kGradientMaxNumKeys];
    uint16_t m_ColorTimes[kGradientMaxNumKeys];
    uint16_t m_AlphaTimes[kGradientMaxNumKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

    // Opaque white from time 0 to 1.
    Gradient();

    ColorRGBA32 Evaluate(float time) const;
};

// t clamped to 0..1 and rounded to a word.
uint16_t NormalizedToWord(float t);
float WordToNormalized(uint16_t w);
// The factor of value between a and b, clamped to at most 1 and safe for a == b.
float InverseLerpFast01(float a, float b, float value);
