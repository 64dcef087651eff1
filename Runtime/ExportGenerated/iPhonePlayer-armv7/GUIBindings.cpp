/*
 * Gives scripts a GUI text's own material, the pixel rectangle for placing elements, and a font's
 * list of names. The material is copied once: the copy's instance id is stored with the text, and
 * a later call that finds that same material returns it without copying.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include <mono/metadata/object.h>

Material* GetGUITextMaterialForScript(GUIText& text)
{
    Material* chosen = text.GetFontAndMaterial().second;
    if (chosen == nullptr)
        chosen = GetBuiltinResource<Material>("Font.mat");
    // Nothing to copy: the element keeps drawing with whatever it finds at its next draw.
    if (chosen == nullptr)
        return nullptr;
    // Without this test each call would copy the copy and lengthen its name: a material named Font
    // becomes "Font (Instance)", then "Font (Instance) (Instance)".
    if (chosen->GetInstanceID() == text.GetInstancedMaterialID())
        return chosen;
    Material* copy = Material::CreateMaterialCopy(*chosen, 0);
    copy->SetName(chosen->GetName() + " (Instance)");
    text.SetMaterial(copy);
    text.SetInstancedMaterialID(copy->GetInstanceID());
    return copy;
}

Rectf GUIElementPixelRectForScript(Camera* camera)
{
    return camera != nullptr ? camera->GetPixelViewportRect() : GetRenderManager().GetWindowRect();
}

MonoObject* FontNamesForScript(Font& font)
{
    return reinterpret_cast<MonoObject*>(StringListToMonoArray(font.GetFontNames()));
}

void SetFontNamesForScript(Font& font, MonoObject* names)
{
    MonoArray* array = reinterpret_cast<MonoArray*>(names);
    std::vector<std::string> list;
    const int count = ManagedArrayLengthOrZero(array);
    // A null array has length 0 and sets an empty list.
    for (int i = 0; i < count; ++i)
        list.push_back(MonoStringToCpp(mono_array_get(array, MonoString*, i)));
    font.SetFontNames(list);
}
