#pragma once
#include "math/Rect.h"

class Texture2D;

// Packs the distinct textures of the list into atlas, largest first, by a binary-tree packer, in a
// power-of-two size grown from their total area one side at a time up to maximumSize (rounded down
// to a power of two, at least 8, no larger than the device's largest texture); at that size the
// textures are scaled to three quarters until they fit. Inputs all in one block-compressed kind (8-
// or 16-byte 4 x 4 blocks, 8-byte ones widened beside 16-byte ones) of one mip setting, none
// shrunk, are copied block by block into a compressed atlas; anything else is copied texel by texel
// into an ARGB32 one, mip level by mip level. Each list entry gets its rectangle in texture
// coordinates (a texture listed twice shares one; a null entry, and the atlas itself, get an empty
// one). With upload the atlas is uploaded, its mip levels rebuilt when uncompressed, and with
// makeNoLongerReadable its system copy is dropped then. False, the atlas and rects unchanged, when
// a hundred rounds of shrinking do not make them fit.
bool PackTextures(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
                  bool upload, bool makeNoLongerReadable);
