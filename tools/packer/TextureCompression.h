#pragma once
#include <cstdint>
#include <vector>

// Block compression of a scene description's pictures, so its textures can be stored in the formats
// a device decodes itself. RGBA bytes, rows from the bottom (the order the texture stores them), are
// cut into 4 x 4 blocks from the first row (a picture not a multiple of 4 repeats its last row and
// column); each block is encoded alone and appended: DXT1 (kTexFormatDXT1) between the two
// 565 colours at the ends of the block's largest spread, every texel the nearest of the four
// palette colours, alpha ignored; ETC1 (kTexFormatETC_RGB4) in its individual mode, two 2 x 4 halves
// each at its mean colour (4 bits a channel) with the intensity table and modifiers that err least.
// False for any other format or a size below 1.
bool CompressTexture(int format, int width, int height, const uint8_t* rgba, std::vector<uint8_t>& out);
