#pragma once

class Camera;
class Font;
class GUIText;
class Material;
struct Rectf;
typedef struct _MonoObject MonoObject;

// The natives of the managed screen-space GUI elements and fonts beyond plain forwards.

// The element's material made its own: the copy is kept as its material and handed out again.
Material* GetGUITextMaterialForScript(GUIText& text);
// The pixel rectangle an element is placed in for a script: the camera's, or the screen's without one.
Rectf GUIElementPixelRectForScript(Camera* camera);
MonoObject* FontNamesForScript(Font& font);
void SetFontNamesForScript(Font& font, MonoObject* names);
