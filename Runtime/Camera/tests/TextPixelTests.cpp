/*
 * Renders text on a headless surface and compares the pixels with glyphs composed directly with
 * FreeType, or checks single pixels at places worked out from the text's rectangles. The fixture
 * makes a black camera, adds a GUI layer for screen-space text, renders a frame and reads back the
 * red channel, which serves as glyph coverage. Both the fixed built-in font and a dynamic font go
 * through the same comparison. Other tests cover offsets, layers, empty and overlong text, font
 * overrides, hit tests and a text mesh in the scene. Changes to texts generally need a rendered
 * frame before the hit tests or pixels show them.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/tests/BuiltinResourcesCameraScene.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FreeTypeRasterizer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <GLES2/gl2.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
    const int kTextWidth = 480, kTextHeight = 320;
    // This font file has to be installed: the FreeType reference reads it for both comparisons,
    // and the dynamic font test loads its bytes as font data.
    const char kFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Screen-space text and text meshes on a 480 x 320 headless surface (llvmpipe) with the packed
    // built-in font.
    class GUITextPixelTests : public BuiltinResourcesCameraScene<kTextWidth, kTextHeight>
    {
    protected:
        // The GUI layer component on the camera is what draws the GUIText elements and answers the
        // hit tests; without it they do not show.
        Camera& MakeGUICamera()
        {
            Camera& camera = MakeBlackCamera(Vector3f(0, 0, -5));
            AddNewComponent<GUILayer>(camera.GetGameObject());
            return camera;
        }

        // The position is a fraction of the viewport in x and y, so (0.1, 0.5) is pixel (48, 160)
        // here; z orders the elements.
        GUIText& MakeText(const std::string& text, const Vector3f& position, int layer = 0)
        {
            GameObject& gameObject = MakeGameObject("text", { "GUIText" }, position);
            gameObject.SetLayer(uint32_t(layer));
            GUIText& element = *gameObject.QueryComponent<GUIText>();
            element.SetText(text);
            return element;
        }

        // OpenGL returns the bottom row first, so row 0 of the result is the bottom of the
        // surface, the same way up as the text rectangles and the composed reference.
        static std::vector<uint8_t> ReadRed()
        {
            std::vector<uint8_t> rgba(size_t(kTextWidth) * kTextHeight * 4);
            glReadPixels(0, 0, kTextWidth, kTextHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            std::vector<uint8_t> red(size_t(kTextWidth) * kTextHeight);
            for (size_t i = 0; i < red.size(); ++i)
                red[i] = rgba[i * 4];
            return red;
        }

        void RenderFrame()
        {
            m_RenderManager->RenderCameras();
            glFinish();
        }
    };

    // The text as FreeType draws it: coverage of each glyph's bitmap at FreeType's pen positions (its
    // advances and kerning), the line's top at (x, top) and rows counted from the bottom.
    std::vector<uint8_t> ComposeWithFreeType(const std::string& text, int x, int top, int& boxesChecked,
                                             std::vector<bool>& inBox)
    {
        // If FreeType or the face cannot be set up, the image comes back blank and no boxes are
        // counted, which the callers' check on the box count turns into a failure.
        FT_Library library;
        FT_Face face;
        std::vector<uint8_t> image(size_t(kTextWidth) * kTextHeight, 0);
        inBox.assign(image.size(), false);
        if (FT_Init_FreeType(&library) != 0)
            return image;
        // The size is set only if the face opened, as || stops at the first failure.
        // FT_Done_FreeType also releases a face that is still open.
        if (FT_New_Face(library, kFace, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, 16) != 0)
        {
            FT_Done_FreeType(library);
            return image;
        }
        // FreeType's metrics are in 64ths of a pixel: an ascender of 960 is 15 pixels, so a top of
        // 160 puts the baseline at 145.
        const int baseline = top - int(face->size->metrics.ascender / 64);
        FT_UInt previous = 0;
        int pen = x;
        for (const char c : text)
        {
            const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(uint8_t(c)));
            FT_Vector delta { 0, 0 };
            // Kerning belongs to a pair, so the first character has none. It moves the pen before
            // the glyph is placed, while the advance moves it afterwards.
            if (previous != 0)
                FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &delta);
            pen += int(delta.x / 64);
            // FT_LOAD_RENDER leaves an 8-bit coverage bitmap in the face's single glyph slot. The
            // next load overwrites it, so it has to be copied out within this turn of the loop.
            FT_Load_Glyph(face, glyph, FT_LOAD_RENDER);
            const FT_GlyphSlot slot = face->glyph;
            for (int row = 0; row < int(slot->bitmap.rows); ++row)
                for (int column = 0; column < int(slot->bitmap.width); ++column)
                {
                    // Bitmap rows run downwards and image rows upwards. With the baseline at 145
                    // and a bitmap_top of 12, row 0 lands on 156 and row 11 on 145.
                    const int px = pen + slot->bitmap_left + column, py = baseline + slot->bitmap_top - 1 - row;
                    if (px < 0 || px >= kTextWidth || py < 0 || py >= kTextHeight)
                        continue;
                    // Rows are stepped by the pitch, which can be larger than the width. Where two
                    // boxes overlap, the later glyph's value replaces the earlier one.
                    image[size_t(py) * kTextWidth + size_t(px)] =
                        slot->bitmap.buffer[row * slot->bitmap.pitch + column];
                    // The whole box is marked, its empty pixels too, so the comparison also checks
                    // the gaps inside a glyph.
                    inBox[size_t(py) * kTextWidth + size_t(px)] = true;
                }
            // A space has an empty bitmap and is not counted, so boxesChecked is the number of
            // visible glyphs.
            boxesChecked += slot->bitmap.width > 0;
            pen += int(slot->advance.x / 64);
            previous = glyph;
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return image;
    }
}

namespace
{
    // Within the glyph boxes, where a blank frame would fail; outside them nothing may show.
    void ExpectFreeTypesComposition(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected,
                                    const std::vector<bool>& inBox)
    {
        // Counts first and judges at the end, so a mismatch gives one summary instead of a failure
        // for each pixel.
        size_t close = 0, boxPixels = 0, strayOutside = 0, covered = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            if (!inBox[i])
            {
                strayOutside += drawn[i] > 16;
                continue;
            }
            ++boxPixels;
            // A difference of up to 16 of 255 passes as rounding or blending. One box pixel in a
            // hundred may be further off: 50 of 5000.
            close += std::abs(int(drawn[i]) - int(expected[i])) <= 16;
            // Counts the clearly lit pixels of the reference, because a blank reference would
            // agree with a blank frame.
            covered += expected[i] > 128;
        }
        EXPECT_GT(covered, 300u) << "the reference shows the text";
        EXPECT_EQ(strayOutside, 0u) << "nothing is drawn outside FreeType's glyph boxes";
        EXPECT_GE(double(close), 0.99 * double(boxPixels)) << "coverage within 16/255 on 99 % of the box pixels";
    }
}

// Compares the fixed built-in font with FreeType pixel by pixel. The text holds pairs such as AV,
// To and Wa, where a missing kerning step would shift the rest of the line.
TEST_F(GUITextPixelTests, PixelCorrectTextMatchesFreeTypesComposition)
{
    MakeGUICamera();
    const std::string text = "Harbour of Morvask: AV To Wa";
    MakeText(text, Vector3f(0.1F, 0.5F, 0));
    RenderFrame();
    const std::vector<uint8_t> drawn = ReadRed();

    int boxes = 0;
    std::vector<bool> inBox;
    // The position (0.1, 0.5) on 480 x 320 pixels is (48, 160). The text has 23 visible
    // characters, so more than 20 boxes are expected.
    const std::vector<uint8_t> expected = ComposeWithFreeType(text, 48, 160, boxes, inBox);
    ASSERT_GT(boxes, 20);
    ExpectFreeTypesComposition(drawn, expected, inBox);
}

// A dynamic font reading DejaVu Sans renders its glyphs into its texture as the text first draws;
// the wide m and w lie turned there, and the pairs of the text kern as the face kerns them.
TEST_F(GUITextPixelTests, DynamicFontTextMatchesFreeTypesComposition)
{
    std::ifstream file(kFace, std::ios::binary);
    ASSERT_TRUE(file.good());
    std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The rasterizer is global and has to be in place before the font awakes and draws. It is
    // taken out again at the end of the test, before the font is destroyed.
    SetFontRasterizer(&GetFreeTypeRasterizer());
    Texture2D* texture = ProduceTyped<Texture2D>();
    texture->Reset();
    texture->AwakeAfterLoad(kAwakeDefault);
    // A copy, because the test puts its own texture into the material, and the built-in font's
    // material is shared with the other tests.
    Material* material = Material::CreateMaterialCopy(*GetBuiltinResource<Font>("Arial.ttf")->GetMaterial(), 0);
    Font* font = ProduceTyped<Font>();
    font->Reset();
    font->SetGridFont(false);
    // This setting is what makes the font dynamic. All the setters have to run before
    // AwakeAfterLoad, which works from the values it finds.
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->SetFontData(data);
    font->SetTexture(texture);
    font->SetMaterial(material);
    {
        // The capture lives only for this block, so it swallows the awakening's messages and
        // nothing that is logged later.
        LogCapture quiet;
        font->AwakeAfterLoad(kAwakeDefault);
    }
    // The font's awakening made the texture a 2-D one, which the material then takes.
    ZudiziDer::FastPropertyName mainTexture;
    mainTexture.Init("_MainTex");
    material->SetTexture(mainTexture, texture);

    MakeGUICamera();
    const std::string text = "AVAST! Harbour of Morvask: wm mw";
    MakeText(text, Vector3f(0.1F, 0.5F, 0)).SetFont(font);
    RenderFrame();
    const std::vector<uint8_t> drawn = ReadRed();
    bool flipped = false;
    Rectf vert, uv;
    // Asked after the frame, since the glyph gets into the texture only when the text is drawn.
    // The flag starts out false, so true has to come from the font.
    font->GetCharacterRenderInfo('m', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);

    int boxes = 0;
    std::vector<bool> inBox;
    const std::vector<uint8_t> expected = ComposeWithFreeType(text, 48, 160, boxes, inBox);
    // The text has 27 visible characters; the limit of 18 only makes sure that the reference was
    // composed at all.
    ASSERT_GT(boxes, 18);
    ExpectFreeTypesComposition(drawn, expected, inBox);
    // The font goes before the material and the texture that it refers to.
    SetFontRasterizer(nullptr);
    Object::DestroyAndUnregister(font);
    Object::DestroyAndUnregister(material);
    Object::DestroyAndUnregister(texture);
}

// Checks that a pixel offset moves the rectangle and the drawn glyph alike, and that the camera's
// culling mask hides the element by its object's layer.
TEST_F(GUITextPixelTests, PixelOffsetAndCulledLayers)
{
    Camera& camera = MakeGUICamera();
    GUIText& element = MakeText("I", Vector3f(0.5F, 0.5F, 0));
    const Rectf at = element.GetScreenRect(camera.GetPixelViewportRect());
    element.SetPixelOffset(Vector2f(10, 0));
    const Rectf moved = element.GetScreenRect(camera.GetPixelViewportRect());
    EXPECT_EQ(moved.x - at.x, 10.0F);
    EXPECT_GE(at.x, 240.0F) << "the pen starts at the rounded centre pixel";
    RenderFrame();
    std::vector<uint8_t> drawn = ReadRed();
    // The middle of the moved rectangle falls on the stem of the I, so this pixel is bright if the
    // drawing and the rectangle agree.
    const int row = int(moved.y + moved.height / 2), column = int(moved.x + moved.width / 2);
    EXPECT_GT(drawn[size_t(row) * kTextWidth + size_t(column)], 128) << "the I is drawn where its rectangle says";

    element.GetGameObject().SetLayer(3);
    // The mask has every bit but bit 3 set, so only the text's new layer is left out. The same
    // pixel is then read again.
    camera.SetCullingMask(~(1U << 3));
    RenderFrame();
    drawn = ReadRed();
    EXPECT_EQ(drawn[size_t(row) * kTextWidth + size_t(column)], 0) << "a culled layer is not drawn";
}

// Covers two separate reasons for a blank frame: an empty string, whose rectangle is the default
// one, and a disabled GUI layer in front of real text.
TEST_F(GUITextPixelTests, EmptyTextAndNoLayerDrawNothing)
{
    Camera& camera = MakeGUICamera();
    GUIText& element = MakeText("", Vector3f(0.5F, 0.5F, 0));
    EXPECT_EQ(element.GetScreenRect(camera.GetPixelViewportRect()), Rectf());
    element.SetText("Morvask");
    camera.QueryComponent<GUILayer>()->SetEnabled(false);
    RenderFrame();
    // ASSERT stops at the first lit pixel; EXPECT could report up to 153,600 of them.
    for (const uint8_t value : ReadRed())
        ASSERT_EQ(value, 0);
}

// Four vertices a character: past 16,383 characters the 16-bit indices would wrap onto the first quads.
TEST_F(GUITextPixelTests, ATextPastTheIndexRangeDrawsItsFirst16383Characters)
{
    Camera& camera = MakeGUICamera();
    GUIText& element = MakeText("I", Vector3f(0.1F, 0.5F, 0));
    // The rectangle is taken while the text is a single I: the long text starts at the same place,
    // so its first character has to show there.
    const Rectf first = element.GetScreenRect(camera.GetPixelViewportRect());
    // 16,383 characters use 65,532 vertices, which 16-bit indices can address; 20,000 would need
    // 80,000.
    element.SetText(std::string(20000, 'I'));
    LogCapture log;
    RenderFrame();
    EXPECT_TRUE(log.Contains("GUIText shows only the first 16383 characters of its 20000"));
    const std::vector<uint8_t> drawn = ReadRed();
    const int row = int(first.y + first.height / 2), column = int(first.x + first.width / 2);
    EXPECT_GT(drawn[size_t(row) * kTextWidth + size_t(column)], 128) << "the first I is drawn";
}

// A size override on a font that is not dynamic is dropped while the frame renders: a message is
// logged, the size goes back to 0 and the built-in font stays in use.
TEST_F(GUITextPixelTests, OverridesOnAFixedFontAreCleared)
{
    MakeGUICamera();
    GUIText& element = MakeText("a", Vector3f(0.5F, 0.5F, 0));
    element.SetFontSize(20);
    LogCapture log;
    RenderFrame();
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
    EXPECT_EQ(element.GetFontSize(), 0);
    EXPECT_EQ(element.GetFontAndMaterial().first, GetBuiltinResource<Font>("Arial.ttf"));
}

// Hits are tested in viewport pixels against rectangles that include their left and bottom edges
// but not their right and top ones, so two that touch do not share a pixel. The answer comes from
// the element set of the last GUI render.
TEST_F(GUITextPixelTests, HitTestFindsTheTopmostElement)
{
    Camera& camera = MakeGUICamera();
    GUILayer& layer = *camera.QueryComponent<GUILayer>();
    GUIText& low = MakeText("MMMM", Vector3f(0.5F, 0.5F, 0));
    // Same text and same x and y, so the two rectangles coincide and only z can decide between
    // them.
    GUIText& high = MakeText("MMMM", Vector3f(0.5F, 0.5F, 1));
    GUIText& ignored = MakeText("MMMM", Vector3f(0.1F, 0.1F, 0), 2);
    RenderFrame(); // brings the element set up to date
    const Rectf r = low.GetScreenRect(camera.GetPixelViewportRect());
    EXPECT_EQ(layer.HitTest(r.x + 1, r.y + 1), &high) << "the greater z wins";
    EXPECT_EQ(layer.HitTest(r.x, r.y), &high) << "the left and bottom edges hit";
    EXPECT_EQ(layer.HitTest(r.x + r.width, r.y + 1), nullptr) << "the right edge does not";
    EXPECT_EQ(layer.HitTest(r.x + 1, r.y + r.height), nullptr) << "the top edge does not";
    // This element stands alone at its place, so a null result there can only come from its layer.
    const Rectf i = ignored.GetScreenRect(camera.GetPixelViewportRect());
    EXPECT_EQ(layer.HitTest(i.x + 1, i.y + 1), nullptr) << "layer 2 is never hit";
    EXPECT_EQ(layer.HitTest(-5, 10), nullptr) << "outside the viewport";

    // Disabling takes the element out of the set only when the GUI next renders, so the hit test
    // still finds it until then.
    high.SetEnabled(false);
    EXPECT_EQ(layer.HitTest(r.x + 1, r.y + 1), &high) << "a change joins at the next GUI render";
    RenderFrame();
    EXPECT_EQ(layer.HitTest(r.x + 1, r.y + 1), &low);
    // The two changes fall between renders, so the order they are handled in matters: the element
    // has to end up in the set, and only once is needed.
    low.SetEnabled(false);
    low.SetEnabled(true);
    RenderFrame();
    EXPECT_EQ(layer.HitTest(r.x + 1, r.y + 1), &low) << "disabled and enabled in one frame stays in the set";
}

// A sign in the scene: the glyph's rectangle, a tenth of a font unit per character size, seen through
// an orthographic camera of 100 pixels per unit.
TEST_F(GUITextPixelTests, TextMeshShowsItsGlyphInTheScene)
{
    Camera& camera = MakeBlackCamera(Vector3f(0, 0, -5));
    camera.SetOrthographic(true);
    // The size is half the height in units: 3.2 units over 320 rows make 100 pixels a unit.
    camera.SetOrthographicSize(1.6F);
    GameObject& sign = MakeGameObject("sign", { "MeshRenderer", "TextMesh" });
    Font* font = GetBuiltinResource<Font>("Arial.ttf");
    ASSERT_NE(font, nullptr);
    MeshRenderer& renderer = *sign.QueryComponent<MeshRenderer>();
    renderer.SetMaterialCount(1);
    // The renderer draws with the material it is given, so it needs the font's own, which carries
    // the glyph texture.
    renderer.SetMaterial(font->GetMaterial(), 0);
    TextMesh& text = *sign.QueryComponent<TextMesh>();
    // With this anchor the block is centred on the object, which the expected edges below rely on.
    text.SetAnchor(4);
    text.SetCharacterSize(2);
    text.SetText("H");
    Renderer::UpdateAllRenderers();
    RenderFrame();
    const std::vector<uint8_t> drawn = ReadRed();

    Rectf vert, uv;
    bool flipped;
    font->GetCharacterRenderInfo('H', 0, 0, vert, uv, flipped);
    // A tenth of the character size of 2 gives 0.2 units for each font unit, or 20 pixels on the
    // surface.
    const float scale = 0.2F, advance = font->GetCharacterWidth('H') * scale;
    const float lineHeight = font->GetLineSpacing() * scale;
    // The block is one advance wide and one line tall, centred on the origin.
    const float left = -advance / 2 + vert.x * scale, top = lineHeight / 2 + vert.y * scale;
    // The checks below expect the bottom under the top, so the glyph rectangle's height is
    // negative in units where y runs upwards.
    const float right = left + vert.width * scale, bottom = top + vert.height * scale;
    // Turns a point of the scene into the pixel that covers it by cutting off the fraction. There
    // is no bounds check, so the points must lie on the surface.
    auto at = [&](float x, float y) {
        const Vector3f screen = camera.WorldToScreenPoint(Vector3f(x, y, 0));
        return int(drawn[size_t(screen.y) * kTextWidth + size_t(screen.x)]);
    };
    // The H's stems fill the texel columns at the box's left and right edges (at their centres,
    // where filtering adds nothing), the box's middle row holds its bar; beyond the box nothing shows.
    const float texel = scale, middle = (top + bottom) / 2;
    // The stem may fill the first or the second texel column from the edge, so both are sampled at
    // their centres, 10 and 30 pixels in, and the brighter one counts.
    EXPECT_GT(std::max(at(left + texel / 2, middle), at(left + texel * 1.5F, middle)), 200);
    EXPECT_GT(std::max(at(right - texel / 2, middle), at(right - texel * 1.5F, middle)), 200);
    EXPECT_EQ(at((left + right) / 2, top - texel * 1.5F), 0) << "between the stems above the bar";
    // The probes stand 0.05 units, or 5 pixels, outside each edge: close enough to catch a glyph
    // drawn too large or slightly shifted.
    EXPECT_EQ(at(left - 0.05F, (top + bottom) / 2), 0);
    EXPECT_EQ(at(right + 0.05F, (top + bottom) / 2), 0);
    EXPECT_EQ(at((left + right) / 2, top + 0.05F), 0);
    EXPECT_EQ(at((left + right) / 2, bottom - 0.05F), 0);
}
