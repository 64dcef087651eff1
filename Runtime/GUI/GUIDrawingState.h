#pragma once
#include "math/Color.h"

class Font;
class Material;

// The process-wide state the managed GUI sets for the native drawing, and the materials it draws
// with. A disabled GUI draws at half alpha, without cursor or selection. Main thread only.
bool IsGUIEnabled();
void SetGUIEnabled(bool enabled);

struct GUIColors
{
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf backgroundColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf contentColor = ColorRGBAf(1, 1, 1, 1);
};
const GUIColors& GetGUIColors();
void SetGUIColors(const ColorRGBAf& color, const ColorRGBAf& backgroundColor, const ColorRGBAf& contentColor);

// The font of styles without one; null sets the built-in "Arial.ttf" (none when it is missing).
void SetGUIDefaultFont(Font* font);
Font* GetGUIDefaultFont();
// The built-in "Arial.ttf", looked up on first need; null when it is missing.
Font* GetGUIBuiltinFont();

// Made on first use from the built-in shaders, with the clip texture they mask by; null when the
// shader is missing.
Material* GetGUIBlendMaterial();
Material* GetGUIBlitMaterial();
Material* GetGUITextMaterial();
// The 16 by 16 alpha texture, transparent on its outermost texels and opaque inside, published as
// "_GUIClipTexture"; made once.
void InitializeGUIClipTexture();
