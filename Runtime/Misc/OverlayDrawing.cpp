#include "Runtime/Misc/OverlayDrawing.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/InputEvent.h"
#include <cstring>

namespace
{
    // The white texture every part is tinted from: made on first use, hidden and never saved, and
    // made again after the engine's objects went.
    int s_White = 0;

    Texture2D* WhiteTexture()
    {
        if (Texture2D* white = dynamic_object_cast<Texture2D>(FindLoadedObjectByInstanceID(s_White)))
            return white;
        auto* white = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
        white->Reset();
        white->SetHideFlags(kHideFlagsHideAndDontSave);
        white->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        std::memset(white->GetRawImageData(), 0xFF, 4 * 4 * 4);
        white->UpdateImageDataDontTouchMipmap();
        s_White = white->GetInstanceID();
        return white;
    }
}

ColorRGBAf Opaque(const float (&color)[3]) { return ColorRGBAf(color[0], color[1], color[2], 1); }

void Fill(const Rectf& rect, const float (&color)[3])
{
    DrawGUITextureSliced(rect, *WhiteTexture(), 0, 0, 0, 0, Opaque(color));
}

void Label(const Rectf& rect, const std::string& text, int alignment, const ColorRGBAf& color, bool wrap, Font* font)
{
    GUIStyle style;
    GUIStyleValues& values = style.GetValues();
    values.font = font != nullptr ? font->GetInstanceID() : 0;
    values.states[0].textColor = color;
    values.alignment = alignment;
    values.clipping = GUIStyleValues::kClip;
    values.wordWrap = wrap ? 1 : 0;
    style.Draw(rect, text, nullptr, false, false, false, false);
}

OverlayDrawing::OverlayDrawing() : m_Colors(GetGUIColors()), m_Enabled(IsGUIEnabled())
{
    SetGUIColors(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));
    SetGUIEnabled(true);
    InputEvent repaint;
    repaint.type = InputEvent::kRepaint;
    GUIClip::Begin(repaint, InputEvent::kRepaint);
}

OverlayDrawing::~OverlayDrawing()
{
    GUIClip::End(InputEvent::kRepaint);
    SetGUIEnabled(m_Enabled);
    SetGUIColors(m_Colors.color, m_Colors.backgroundColor, m_Colors.contentColor);
}
