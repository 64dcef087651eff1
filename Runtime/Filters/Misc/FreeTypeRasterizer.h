#pragma once
#include "Runtime/Filters/Misc/FontRasterizer.h"

// Renders dynamic fonts with FreeType from the font file a font carries (m_FontData) or, without one,
// from the first of its face names that fontconfig finds installed (only a face of that very family;
// no other file is opened). Bold is emboldened and italic slanted from the regular outline. Main
// thread.
FontRasterizer& GetFreeTypeRasterizer();
