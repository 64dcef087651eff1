#pragma once
#include <cstdint>

struct ColorRGBAf
{
    float r, g, b, a;

    ColorRGBAf() : r(0.0F), g(0.0F), b(0.0F), a(0.0F) {}
    ColorRGBAf(float inR, float inG, float inB, float inA = 1.0F) : r(inR), g(inG), b(inB), a(inA) {}
};

inline ColorRGBAf operator+(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return ColorRGBAf(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}
inline ColorRGBAf operator*(const ColorRGBAf& c, float s) { return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s); }
inline ColorRGBAf Lerp(const ColorRGBAf& from, const ColorRGBAf& to, float t) { return to * t + from * (1.0F - t); }

struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Each channel clamped to 0..1, then rounded to the nearest byte value.
    explicit ColorRGBA32(const ColorRGBAf& c);

    bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    ColorRGBAf ToColorRGBAf() const { return ColorRGBAf(r / 255.0F, g / 255.0F, b / 255.0F, a / 255.0F); }
};

enum ColorSpace
{
    kUninitializedColorSpace = -1, // until the graphics device has started
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// Set once while the graphics device starts; read by textures, cameras and renderers.
void SetActiveColorSpace(ColorSpace space);
ColorSpace GetActiveColorSpace();

// The sRGB curves of one channel: decoding (gamma to linear) and encoding (linear to gamma). Values
// above 1 follow the plain power law; the encoding clamps values at or below 0 to 0.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
