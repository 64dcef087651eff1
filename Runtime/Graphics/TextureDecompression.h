#pragma once
#include <cstdint>

// Decodes a width x height compressed image into RGBA32 pixels (width x 4 bytes a row, rows in
// storage order). PVRTC (codes 30-33) decodes as the format defines; DXT1, DXT3, DXT5 and ETC_RGB4
// decode too, since pixel reads and the device's fall-back upload need them. Every other code
// returns false and writes nothing. The source holds CalculateImageSize (width, height, format)
// bytes; the destination size arguments are accepted and not used. Allocates nothing.
bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int destinationWidth,
                                   int destinationHeight, uint8_t* destination);
