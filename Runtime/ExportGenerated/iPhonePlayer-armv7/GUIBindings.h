#pragma once

class Font;
class GUIText;
class Material;
typedef struct _MonoObject MonoObject;

// The natives of the managed screen-space GUI elements and fonts beyond plain forwards.

// The element's material made its own: the copy is kept as its material and handed out again.
Material* GetGUITextMaterialForScript(GUIText& text);
MonoObject* FontNamesForScript(Font& font);
void SetFontNamesForScript(Font& font, MonoObject* names);
