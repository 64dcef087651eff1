#pragma once
#include <cstddef>
#include <cstdint>

class Texture2D;

// Decode into level 0 of tex, which is sized anew (keeping its mip flag) unless it already has the
// picture's size and format: RGB24 for JPEG, ARGB32 for PNG. False when the bytes are not a
// picture of that kind; the texture is then unchanged unless it had been sized anew.
bool LoadJPEGIntoTexture(Texture2D& tex, const uint8_t* bytes, size_t size);
bool LoadPNGIntoTexture(Texture2D& tex, const uint8_t* bytes, size_t size);
