#pragma once
#include "Runtime/Graphics/Image.h"
#include <cstddef>
#include <cstdint>
#include <functional>

// Where a decoder writes its picture: asked once the size is known, for an image of exactly that
// size in the decoder's format. A reference without pixels stops the decoding.
using ImageDestination = std::function<ImageReference(int width, int height)>;

// PNG bytes of any colour type into ARGB32, rows in storage order (the first PNG row becomes the
// last storage row). Gamma chunks are honoured with screen gamma 2.0.
bool DecodePNG(const uint8_t* bytes, size_t size, const ImageDestination& destination);
// Colour or grey JPEG bytes into RGB24, rows in storage order.
bool DecodeJPEG(const uint8_t* bytes, size_t size, const ImageDestination& destination);
// Both decoders refuse damaged and short data, and pictures wider or taller than
// kMaxTextureDimension (with a message), returning false; they never log libpng's or libjpeg's
// own complaints.
