#pragma once
#include "Runtime/Graphics/Image.h"
#include "math/Color.h"

// Per-pixel reads and writes of images in system memory, with repeat (wrap mode 0) or clamp
// addressing. Reads of the DXT formats decode the blocks they touch; failures are logged and give
// opaque white or false.

int RepeatIndex(int i, int size);
int ClampIndex(int i, int size);
int TextureWrap(int i, int size, int wrapMode);

ColorRGBA32 GetImagePixel(const uint8_t* data, int width, int height, int format, int wrapMode, int x, int y);
// (u, v) across the image in 0..1, without a half-texel offset.
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, int format, int wrapMode, float u,
                                 float v);
// blockWidth x blockHeight colours from (x, y), row by row; the rectangle must lie inside the image.
bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* out);
bool SetImagePixelBlock(uint8_t* data, int width, int height, int format, const ColorRGBAf* colors, int x, int y,
                        int blockWidth, int blockHeight, int colorCount);
void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color);
