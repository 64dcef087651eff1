#pragma once
#include "Runtime/Filters/Misc/FontRasterizer.h"

// Renders dynamic fonts with FreeType from the font file a font carries (m_FontData); face names
// alone open nothing, as no system font folder is searched. Bold is emboldened and italic slanted
// from the regular outline. Main thread.
FontRasterizer& GetFreeTypeRasterizer();
