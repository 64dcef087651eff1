#pragma once
#include "math/Rect.h"

class Texture2D;

// Packs the distinct textures of the list into atlas, which becomes ARGB32 of the smallest power-of-two
// size that holds them with spacing pixels between them, no larger than maximumSize (nor the
// device's largest texture) on a side. Each list entry gets its rectangle in texture coordinates
// (a texture listed twice shares one; a null entry, and the atlas itself, get an empty one). With upload the atlas's mip
// levels are rebuilt and uploaded, and with makeNoLongerReadable its system copy is dropped then.
// False, and the atlas unchanged, when they do not fit.
bool PackTextureAtlasSimple(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rects,
                            int spacing, bool upload, bool makeNoLongerReadable);
