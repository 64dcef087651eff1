/*
 * Makes a fixed set of small textures in code and hands out some of them by role.
 * InitializeBuiltinTextures runs each one through Create, which fills the pixels with a callback,
 * updates the texture and records its instance ID in s_Builtins. The getters look an ID up again
 * on each call instead of holding pointers, so they depend on the initialization having run.
 * CleanupBuiltinTextures destroys the recorded textures and resets the state, after which they can
 * be made again.
 */
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
    struct Builtins
    {
        bool created = false;
        int white = 0, black = 0, attenuation = 0, falloff = 0, default2D = 0;
        std::vector<int> all;
    } s_Builtins;

    // The generator the random-rotation texels come from, seeded with 0.
    class XorShift128
    {
    public:
        uint32_t Next()
        {
            const uint32_t t = x ^ (x << 11);
            x = y, y = z, z = w;
            return w = w ^ (w >> 19) ^ t ^ (t >> 8);
        }

    private:
        // The fixed start makes the sequence, and so the rotation texture's angles, the same on
        // every run. The four words must not all be zero, or Next would return 0 for ever.
        uint32_t x = 0, y = 1, z = 1812433254, w = 1900727103;
    };

    uint8_t Quantize(float v) { return uint8_t(255.0F * std::clamp(v, 0.0F, 1.0F) + 0.5F); }

    // Fills each texel's bytes row by row from row 0, each row from column 0.
    using Fill = std::function<void(int x, int y, uint8_t* texel)>;

    int Create(int width, int height, int format, bool mipMap, bool clamp, const Fill& fill)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
        texture->Reset();
        texture->SetHideFlags(kHideFlagsHideAndDontSave);
        texture->InitTexture(width, height, format, mipMap ? Texture2D::kMipmapMask : 0, 1);
        texture->SetAnisoLevel(0);
        const int bpp = GetBytesFromTextureFormat(format);
        uint8_t* texel = texture->GetRawImageData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, texel += bpp)
                fill(x, y, texel);
        if (mipMap)
            texture->UpdateImageData();
        else
            texture->UpdateImageDataDontTouchMipmap();
        if (clamp)
            texture->SetWrapMode(1);
        // Recorded for every texture, since several IDs are kept nowhere else and cleanup works
        // from this list.
        s_Builtins.all.push_back(texture->GetInstanceID());
        return texture->GetInstanceID();
    }

    Fill Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        return [=](int, int, uint8_t* t) { t[0] = r, t[1] = g, t[2] = b, t[3] = a; };
    }

    // Falls as 1 / (1 + 25t); from 0.64 on a linear factor also takes it down to 0 at t = 1, so
    // the curve ends without a step. At t = 0.82 the factor is 0.5 and the result about 0.0465 *
    // 0.5 = 0.023.
    float Falloff(float t)
    {
        const float base = 1.0F / (1.0F + 25.0F * t);
        if (t < 0.64000005F)
            return base;
        return t <= 1.0F ? base * ((t - 0.64000005F) / -0.35999995F + 1.0F) : 0.0F;
    }

    Texture2D* Resolve(int id) { return dynamic_object_cast<Texture2D>(FindLoadedObjectByInstanceID(id)); }
}

void InitializeBuiltinTextures()
{
    if (s_Builtins.created)
        return;
    s_Builtins.created = true;
    Create(4, 4, kTexFormatRGBA32, false, false, Solid(127, 127, 255, 127)); // "bump"
    s_Builtins.white = Create(4, 4, kTexFormatRGBA32, false, false, Solid(255, 255, 255, 255));
    s_Builtins.black = Create(4, 4, kTexFormatRGBA32, false, false, Solid(0, 0, 0, 0));
    XorShift128 random;
    Create(16, 16, kTexFormatRGBA32, false, false, [&random](int, int, uint8_t* t) {
        // The low 23 bits over 2^23 give a turn in [0, 1). The texel stores cos, -sin, sin and
        // cos, a 2x2 rotation mapped from -1..1 to bytes: angle 0 becomes 255, 128, 128, 255.
        const float angle = float(random.Next() & 0x7FFFFF) * (1.0F / 8388608.0F) * 2.0F * kPI;
        const float c = std::cos(angle), s = std::sin(angle);
        t[0] = Quantize(c * 0.5F + 0.5F), t[1] = Quantize(0.5F - s * 0.5F), t[2] = Quantize(s * 0.5F + 0.5F),
        t[3] = Quantize(c * 0.5F + 0.5F);
    }); // "ziruz_RandomRotation16"
    Create(4, 4, kTexFormatRGBA32, true, false, Solid(255, 0, 0, 0)); // "red"
    Create(4, 4, kTexFormatRGBA32, false, false, Solid(127, 127, 127, 127)); // "gray", "grey"
    Create(256, 2, kTexFormatRGBA32, false, true,
           [](int x, int, uint8_t* t) { t[0] = t[1] = t[2] = t[3] = uint8_t(x); }); // "grayscaleRamp", "greyscaleRamp"
    s_Builtins.attenuation = Create(64, 64, kTexFormatAlpha8, false, true, [](int x, int y, uint8_t* t) {
        const float dx = (x - 32) / 32.0F, dy = (y - 32) / 32.0F, d = dx * dx + dy * dy;
        // Texel 32 is the centre, with 255. On the middle row column 0 has d = 1 and gives 0,
        // while column 63 gives 16. In the corners d reaches 2, and the negative 1 - d must not be
        // converted to a byte.
        t[0] = d > 1.0F ? 0 : uint8_t((1.0F - d) * 255.0F + 0.5F);
    });
    // The 8-bit falloff: no pixel operation here handles 16-bit alpha.
    s_Builtins.falloff = Create(1024, 1, kTexFormatAlpha8, false, true,
                                [](int x, int, uint8_t* t) { t[0] = uint8_t(Falloff(x / 1024.0F) * 255.0F + 0.5F); });
    s_Builtins.default2D = Create(16, 16, kTexFormatRGBA32, false, false, Solid(128, 128, 128, 128));
}

void CleanupBuiltinTextures()
{
    // A texture may already be gone, so each ID is looked up before anything is destroyed.
    for (int id : s_Builtins.all)
        if (Object* texture = FindLoadedObjectByInstanceID(id))
            Object::DestroyAndUnregister(texture);
    s_Builtins = Builtins();
}

Texture2D* GetWhiteTexture() { return Resolve(s_Builtins.white); }
Texture2D* GetAttenuationTexture() { return Resolve(s_Builtins.attenuation); }
Texture2D* GetLightFalloffTexture() { return Resolve(s_Builtins.falloff); }

int GetBlackTextureID()
{
    Texture2D* black = Resolve(s_Builtins.black);
    return black ? black->GetTextureID() : 0;
}

int GetDefaultTextureID(int dimension)
{
    Texture2D* texture = dimension == kTexDim2D || dimension == 5 ? Resolve(s_Builtins.default2D) : nullptr;
    return texture ? texture->GetTextureID() : 0;
}
