/*
 * Draws with the full-screen blits and with cameras that carry filter components, then reads
 * single pixels back and compares them with colours worked out by hand. A test puts components on
 * a camera's game object and hands the camera a record of each. Rendering a frame calls back into
 * the component, which logs the textures it was given and then blits or runs the test's own
 * action. The suite shares one device and one pool of temporaries, and tests count what is still
 * taken from that pool after a frame. The active render target is shared state too, and reading a
 * pixel changes it.
 */
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/tests/BuiltinResourcesCameraScene.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include <GLES2/gl2.h>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

// A filter component for the tests: records what each call was given, then runs its action or blits
// source to destination through its material.
class TestImageFilter : public Behaviour
{
    REGISTER_DERIVED_CLASS(TestImageFilter, Behaviour, kFirstTestClassID + 2)
public:
    TestImageFilter(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}
    // Enabling the component registers it nowhere: a camera knows a filter only once a test hands
    // it the result of Record.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The record holds a plain function pointer, so the component arrives as its base class. The
    // downcast holds because Record pairs this function with a TestImageFilter.
    static void OnRenderImage(Ziruz::Component& target, RenderTexture* source, RenderTexture* destination)
    {
        TestImageFilter& filter = static_cast<TestImageFilter&>(target);
        // IDs are logged instead of pointers, so they can still be compared after the frame, when
        // the temporaries are back in the pool. The entry is made before the action runs, since an
        // action may destroy this component.
        filter.calls.push_back({ source != nullptr ? source->GetInstanceID() : 0,
                                 destination != nullptr ? destination->GetInstanceID() : 0 });
        // An action replaces the blit entirely, so one that should pass the image on has to blit
        // itself. Without an action the material must be set, as it is dereferenced here.
        if (filter.action)
            filter.action(source, destination);
        else
            ImageFilters::Blit(source, destination, *filter.material, -1, true);
    }
    // Every call with the same argument builds an equal record, which is why a test can remove a
    // filter by passing a new Record() and need not keep the one it added.
    ImageFilter Record(bool afterOpaque = false) { return ImageFilter { this, &OnRenderImage, false, afterOpaque }; }

    Material* material = nullptr;
    std::function<void(RenderTexture*, RenderTexture*)> action;
    std::vector<std::array<int, 2>> calls; // source, destination (0 for the back buffer)

protected:
    ~TestImageFilter() override {}
};

IMPLEMENT_CLASS(TestImageFilter)

namespace
{
    const TestClassRegistration s_FilterClasses([] { RegisterClassCallbacks<TestImageFilter>(); });

    const int kFilterSize = 64;
    typedef std::array<int, 3> RGB;

    // Each pass adds a quarter of green to the source.
    const char kAddGreenShader[] = R"(Shader "Test/AddGreen" {
	Properties { _MainTex ("Base", 2D) = "white" {} }
	SubShader { Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off }
		SetTexture [_MainTex] { constantColor (0, 0.25, 0, 0) combine texture + constant } } }
})";
    // Two passes that each add a quarter of red to the target.
    const char kTwoPassShader[] = R"(Shader "Test/TwoPasses" {
	Properties { _MainTex ("Base", 2D) = "white" {} }
	SubShader {
		Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off } Blend One One
			SetTexture [_MainTex] { constantColor (0.25, 0, 0, 0) combine constant } }
		Pass { ZTest Always Cull Off ZWrite Off Fog { Mode Off } Blend One One
			SetTexture [_MainTex] { constantColor (0.25, 0, 0, 0) combine constant } }
	}
})";

    // Full-screen blits and the cameras' filter chains on a 64 x 64 headless surface (llvmpipe),
    // with the packed built-in copy shader.
    class ImageFilterPixelTests : public BuiltinResourcesCameraScene<kFilterSize>
    {
    protected:
        static void SetUpTestSuite()
        {
            // The device has to be started and set as the current one before the pool of render
            // buffers is set up on it.
            HeadlessCameraScene<kFilterSize>::SetUpTestSuite();
            InitializeRenderBufferManager();
        }

        static void TearDownTestSuite()
        {
            // The reverse order of the set-up: the pool goes while the device still exists,
            // because the base class deletes the device.
            CleanupRenderBufferManager();
            HeadlessCameraScene<kFilterSize>::TearDownTestSuite();
        }

        void SetUp() override
        {
            // A fatal assertion only leaves the function it stands in. The wrapper makes a failure
            // in the base set-up end this one too, before a material is created without a working
            // scene.
            ASSERT_NO_FATAL_FAILURE(BuiltinResourcesCameraScene::SetUp());
            m_AddGreen = Track(Material::CreateMaterialFromSource(kAddGreenShader, 0));
            ASSERT_NE(m_AddGreen, nullptr);
            ASSERT_NE(m_AddGreen->GetShader(), nullptr);
        }

        void TearDown() override
        {
            // Reading a pixel leaves its target active, so a test can end with one of its own
            // textures bound. The back buffer is selected again before the scene is torn down.
            RenderTexture::SetActive(nullptr);
            BuiltinResourcesCameraScene::TearDown();
        }

        // 4 x 4 texels, sampled nearest: red grows with x, blue with y.
        static ColorRGBA32 Texel(int x, int y)
        {
            // Red and blue take the values 40, 100, 160 and 220. The steps of 60 are far above the
            // tolerance of 3, so a neighbouring texel cannot pass for the right one, and no texel
            // is black.
            return ColorRGBA32(uint8_t(40 + 60 * x), 30, uint8_t(40 + 60 * y), 255);
        }
        Texture2D* GridTexture()
        {
            Texture2D* texture = Track(ProduceTyped<Texture2D>());
            texture->Reset();
            EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
            ColorRGBA32 colors[16];
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    colors[y * 4 + x] = Texel(x, y);
            EXPECT_TRUE(texture->SetPixels32(0, colors, 16));
            // With nearest sampling each texel fills a plain block of 16 x 16 pixels on a 64 pixel
            // target, so the pixel at x * 16 + 8 lies well inside one colour.
            texture->SetFilterMode(kTexFilterNearest);
            texture->UpdateImageData();
            return texture;
        }

        RenderTexture* MakeTarget()
        {
            RenderTexture* rt = Track(ProduceTyped<RenderTexture>());
            rt->Reset();
            rt->SetWidth(kFilterSize);
            rt->SetHeight(kFilterSize);
            // Targets also serve as sources in the flipped and multi-tap tests, where nearest
            // sampling keeps the blocks' edges sharp.
            rt->SetFilterMode(kTexFilterNearest);
            rt->SetWrapMode(kTexWrapClamp);
            rt->AwakeAfterLoad(kAwakeDefault);
            // This is a non-fatal check because the fatal kind returns without a value and cannot
            // be used in a function that returns one.
            EXPECT_TRUE(rt->Create());
            return rt;
        }

        // The pixel of the target (null for the back buffer).
        static RGB Pixel(RenderTexture* target, int x, int y)
        {
            // glReadPixels reads the bound framebuffer, so the target is made active first, and it
            // stays active after the call. Rows count from the bottom.
            RenderTexture::SetActive(target);
            uint8_t rgba[4] = {};
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2] };
        }

        // The tolerance takes up rounding: a quarter of 255 is 63.75 while the tests write 64, and
        // after three filters the exact 191.25 is compared with 192.
        static void ExpectNear(const RGB& got, const RGB& want, const char* what, int tolerance = 3)
        {
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(std::abs(got[c] - want[c]), tolerance)
                    << what << ": channel " << c << " is " << got[c] << ", expected " << want[c];
        }

        static void ExpectColor(const ColorRGBAf& got, const std::array<float, 4>& want)
        {
            EXPECT_EQ((std::array<float, 4> { got.r, got.g, got.b, got.a }), want);
        }

        static void FillBackBuffer(float r, float g, float b)
        {
            // The clear acts on whatever target is active, so the back buffer is selected first.
            // The viewport is then set to the whole surface.
            RenderTexture::SetActive(nullptr);
            const float color[4] = { r, g, b, 1 };
            GetGfxDevice().SetViewport(0, 0, kFilterSize, kFilterSize);
            GetGfxDevice().Clear(kGfxClearAll, color, 1.0F, 0);
        }

        Camera& MakeFilteredCamera(int clearFlags = Camera::kSolidColor)
        {
            Camera& camera = MakeCamera("camera", Vector3f(0, 0, -5));
            camera.SetClearFlags(clearFlags);
            // A black background means that the colour in the result comes from the filters: each
            // default one adds 64 to green.
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            return camera;
        }

        TestImageFilter& AddFilter(Camera& camera, bool afterOpaque = false)
        {
            // The component sits on the camera's own game object, so it is destroyed together with
            // the camera. Filters added one after another also have their components in that
            // order, which is the order they run in.
            TestImageFilter& filter = *AddNewComponent<TestImageFilter>(camera.GetGameObject());
            filter.material = m_AddGreen;
            camera.AddImageFilter(filter.Record(afterOpaque));
            return filter;
        }

        void RenderFrame()
        {
            m_RenderManager->RenderCameras();
            glFinish();
        }

        Material* m_AddGreen = nullptr;
    };

    TEST_F(ImageFilterPixelTests, BlitCopiesTheSourceUprightAndAFlippedSourceUpsideDown)
    {
        Texture2D* grid = GridTexture();
        RenderTexture* upright = MakeTarget();
        RenderTexture* flipped = MakeTarget();
        ImageFilters::BlitCopy(grid, upright);
        // From here on the blit takes this texture for a flipped source. Its pixels do not change,
        // only the way the next copy samples them: the bottom block row of the second target shows
        // grid row 3, with blue 220 instead of 40.
        upright->CorrectVerticalTexelSize(false);
        ImageFilters::BlitCopy(upright, flipped);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const ColorRGBA32 t = Texel(x, y), f = Texel(x, 3 - y);
                ExpectNear(Pixel(upright, x * 16 + 8, y * 16 + 8), { t.r, t.g, t.b }, "upright");
                ExpectNear(Pixel(flipped, x * 16 + 8, y * 16 + 8), { f.r, f.g, f.b }, "flipped");
            }
        EXPECT_EQ(RenderTexture::GetActive(), flipped) << "the destination stays the target";
    }

    TEST_F(ImageFilterPixelTests, BlitDrawsEveryPassOrTheOneAskedForAndRefusesAPassTheMaterialLacks)
    {
        Material* twoPasses = Track(Material::CreateMaterialFromSource(kTwoPassShader, 0));
        ASSERT_NE(twoPasses, nullptr);
        ASSERT_EQ(twoPasses->GetPassCount(), 2);
        RenderTexture* target = MakeTarget();
        struct Case
        {
            int pass;
            int red;
            bool error;
        };
        // Pass -1 draws both passes, 64 + 64 = 128, and 0 or 1 draws one of them. The material has
        // two passes, so 2 is the first index past the end. It must draw nothing and log an error,
        // as must 5 and -2.
        for (const Case& c : { Case { -1, 128, false }, Case { 0, 64, false }, Case { 1, 64, false },
                               Case { 2, 0, true }, Case { 5, 0, true }, Case { -2, 0, true } })
        {
            RenderTexture::SetActive(target);
            const float black[4] = { 0, 0, 0, 1 };
            // The passes blend additively, so without a clear before each case the red of the case
            // before would be counted again.
            GetGfxDevice().Clear(kGfxClearAll, black, 1.0F, 0);
            // The 16 values are copied because the device hands out a pointer, and comparing
            // through it alone could not show what the matrix was before the blit.
            const std::vector<float> projection(GetGfxDevice().GetProjectionMatrix(),
                                                GetGfxDevice().GetProjectionMatrix() + 16);
            // The capture is made inside the loop, so an error logged for one pass number is not
            // found again in the next case.
            LogCapture log;
            // No source is needed: both passes output a constant colour and do not combine the
            // texture.
            ImageFilters::Blit(nullptr, target, *twoPasses, c.pass, true);
            ExpectNear(Pixel(target, 32, 32), { c.red, 0, 0 }, ("pass " + std::to_string(c.pass)).c_str());
            EXPECT_EQ(log.Contains("Invalid pass number for Graphics.Blit"), c.error) << "pass " << c.pass;
            EXPECT_EQ(std::vector<float>(GetGfxDevice().GetProjectionMatrix(),
                                         GetGfxDevice().GetProjectionMatrix() + 16),
                      projection)
                << "the projection is restored after pass " << c.pass;
        }
    }

    TEST_F(ImageFilterPixelTests, MultiTapShiftsEachUnitByItsOffsetInTexelsAndNegatesItForAFlippedSource)
    {
        Texture2D* grid = GridTexture();
        RenderTexture* source = MakeTarget();
        RenderTexture* target = MakeTarget();
        // The grid goes through a render texture because the source has to be marked as flipped
        // further down, which is done on a render texture.
        ImageFilters::BlitCopy(grid, source);
        Material* copy = Track(Material::CreateMaterial(*GetBuiltinResource<Shader>("Internal-BlitCopy.shader"), 0));
        // Sixteen texels of a 64 texel source are one grid cell. The picture follows the first
        // offset; the second is there so that two units get different values.
        const Vector2f offsets[2] = { Vector2f(16, 16), Vector2f(-16, 0) };
        ZudiziDer::FastPropertyName blur;
        blur.Init("_BlurOffsets");

        ImageFilters::BlitMultiTap(source, target, *copy, 2, offsets);
        // The last row and column are left out: block 3 shifted by one cell would sample beyond
        // the source's edge.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
            {
                const ColorRGBA32 t = Texel(x + 1, y + 1);
                ExpectNear(Pixel(target, x * 16 + 8, y * 16 + 8), { t.r, t.g, t.b }, "shifted by (16, 16)");
            }
        // The first offset ends up in x and y. The last component tells the source's orientation:
        // 0 here, and 1 below once the source is flipped.
        ExpectColor(copy->GetColor(blur), { 16, 16, 0, 0 });

        source->CorrectVerticalTexelSize(false);
        ImageFilters::BlitMultiTap(source, target, *copy, 2, offsets);
        // Flipped: pixel row Y samples source row 64 - Y - 16, so block row b shows grid row 2 - b.
        for (int b = 0; b < 3; ++b)
        {
            // Only the vertical shift changes its sign. Pixel column 8 still samples column 8 + 16
            // = 24, which is grid column 1.
            const ColorRGBA32 t = Texel(1, 2 - b);
            ExpectNear(Pixel(target, 8, b * 16 + 8), { t.r, t.g, t.b }, "flipped and shifted");
        }
        ExpectColor(copy->GetColor(blur), { 16, 16, 0, 1 });

        // No offsets: the blur offsets are zero, nothing is read past the array.
        ImageFilters::BlitMultiTap(source, target, *copy, 0, nullptr);
        ExpectColor(copy->GetColor(blur), { 0, 0, 0, 1 });

        // More offsets than the device has coordinate sets: the rest are left out, none goes to a set
        // it lacks.
        const std::vector<Vector2f> many(64, Vector2f(16, 16));
        LogCapture log;
        ImageFilters::BlitMultiTap(source, target, *copy, int(many.size()), many.data());
        EXPECT_FALSE(log.Contains("Invalid unit for texcoord"));
        // The same sample as block row 0 above: pixel row 8 reads source row 64 - 8 - 16 = 40,
        // which lies in grid row 2.
        const ColorRGBA32 t = Texel(1, 2);
        ExpectNear(Pixel(target, 8, 8), { t.r, t.g, t.b }, "flipped and shifted by the first of many");
    }

    TEST_F(ImageFilterPixelTests, ChainsPingPongBetweenTheCameraImageAndOneTemporaryAndTheLastWritesTheScreen)
    {
        for (const int count : { 1, 2, 3 })
        {
            // Blue is found in no filter's output, so any left in the result would show that the
            // chain did not overwrite the screen.
            FillBackBuffer(0, 0, 1);
            Camera& camera = MakeFilteredCamera();
            std::vector<TestImageFilter*> filters;
            for (int i = 0; i < count; ++i)
                filters.push_back(&AddFilter(camera));
            RenderFrame();
            ExpectNear(Pixel(nullptr, 32, 32), { 0, std::min(255, 64 * count), 0 },
                       ("a chain of " + std::to_string(count)).c_str());
            // The checked access throws if the first filter was not called, where a plain index
            // would read from an empty vector. Its source is the image that the camera rendered.
            const int cameraImage = filters[0]->calls.at(0)[0];
            EXPECT_NE(cameraImage, 0);
            for (int i = 0; i < count; ++i)
            {
                ASSERT_EQ(filters[i]->calls.size(), 1U);
                const auto [source, destination] = filters[i]->calls[0];
                if (i > 0)
                {
                    EXPECT_EQ(source, filters[i - 1]->calls[0][1]) << "filter " << i << " reads the one before";
                }
                if (i + 1 == count)
                    EXPECT_EQ(destination, 0) << "the last filter writes the screen";
                else
                    EXPECT_NE(destination, 0);
                // With three filters the images go A to B, B to A, A to screen, so two textures
                // are enough for the chain. With two filters the second is already the last and
                // writes the screen.
                if (i == 1 && count == 3)
                {
                    EXPECT_EQ(destination, cameraImage) << "the second filter writes back into the camera image";
                }
            }
            EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0U) << "every temporary is back in the pool";
            // Each round adds a camera of its own. If this one stayed, the next round would render
            // it as well.
            Destroy(camera.GetGameObject());
        }
    }

    // The camera cleared and drew depth in its own texture: a chain that ends on the screen leaves the
    // screen's depth cleared, so what is drawn over the picture afterwards (the screen-space text) is
    // not hidden behind the depth the screen held before.
    TEST_F(ImageFilterPixelTests, AChainEndingOnTheScreenLeavesTheScreensDepthCleared)
    {
        RenderTexture::SetActive(nullptr);
        const float black[4] = { 0, 0, 0, 1 };
        GetGfxDevice().SetViewport(0, 0, kFilterSize, kFilterSize);
        // Depth 0 is the nearest value, so geometry tested with LEqual behind it is rejected
        // unless the chain clears the screen's depth.
        GetGfxDevice().Clear(kGfxClearAll, black, 0.0F, 0);
        Camera& camera = MakeFilteredCamera();
        AddFilter(camera);
        RenderFrame();
        Material* white = Track(Material::CreateMaterialFromSource(
            R"(Shader "Depth Tested White" { SubShader { Pass { ZTest LEqual ZWrite Off Cull Off Color (1, 1, 1, 1) } } })",
            0));
        ASSERT_NE(white, nullptr);
        // Source and destination are both null, so this draws on the back buffer. If the old depth
        // were still there, the pixel would keep the filter's green (0, 64, 0) and not turn white.
        ImageFilters::Blit(nullptr, nullptr, *white, -1, true);
        glFinish();
        ExpectNear(Pixel(nullptr, 32, 32), { 255, 255, 255 }, "drawn over the filtered picture");
        Destroy(camera.GetGameObject());
    }

    TEST_F(ImageFilterPixelTests, ACameraThatDrawsOverTheScreenHasItsImageGrabbedForTheFilters)
    {
        FillBackBuffer(0.5F, 0, 0);
        // A depth-only clear keeps the colours already on the screen, so the filter's input must
        // contain them: 0.5 gives red 128, and the filter adds green 64.
        Camera& camera = MakeFilteredCamera(Camera::kDepthOnly);
        AddFilter(camera);
        RenderFrame();
        ExpectNear(Pixel(nullptr, 10, 50), { 128, 64, 0 }, "the screen's red with the filter's green");
        EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0U);
    }

    TEST_F(ImageFilterPixelTests, AnAfterOpaqueFilterForcesATextureAndItsImageIsCopiedToTheScreen)
    {
        FillBackBuffer(0, 0, 1);
        Camera& camera = MakeFilteredCamera();
        TestImageFilter& filter = AddFilter(camera, true);
        EXPECT_TRUE(camera.CalculateNeedsToRenderIntoRT());
        RenderFrame();
        ASSERT_EQ(filter.calls.size(), 1U);
        // An ordinary filter that comes last is given the screen, ID 0. This one is the only
        // filter and still gets a texture, so the blue screen is replaced only if the image is
        // copied there afterwards.
        EXPECT_NE(filter.calls[0][1], 0) << "it writes the second temporary, not the screen";
        ExpectNear(Pixel(nullptr, 32, 32), { 0, 64, 0 }, "after-opaque filter");
        EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0U);
    }

    TEST_F(ImageFilterPixelTests, AFilterThatDestroysItsCameraEndsTheChainWithEveryTemporaryReturned)
    {
        Camera& camera = MakeFilteredCamera();
        TestImageFilter& first = AddFilter(camera);
        TestImageFilter& second = AddFilter(camera);
        AddFilter(camera);
        // The ID is taken now because the camera and filter references dangle once the first
        // action has run. After the frame only the ID may be used, and looking it up must give
        // null.
        const int cameraObject = camera.GetGameObject().GetInstanceID();
        first.action = [&](RenderTexture*, RenderTexture*) { Destroy(*PPtr<GameObject>(cameraObject)); };
        second.action = [](RenderTexture*, RenderTexture*) { ADD_FAILURE() << "the chain went on"; };
        RenderFrame();
        EXPECT_EQ(FindLoadedObjectByInstanceID(cameraObject), nullptr);
        EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0U);
    }

    TEST_F(ImageFilterPixelTests, AFilterSwitchedOffByAnEarlierOneStillHandsTheImageOn)
    {
        FillBackBuffer(0, 0, 1);
        Camera& camera = MakeFilteredCamera();
        TestImageFilter& first = AddFilter(camera);
        TestImageFilter& second = AddFilter(camera);
        // The second filter leaves the list while the chain is running. The first of two filters
        // is given a temporary, so its image would never reach the screen if the chain just
        // stopped here.
        first.action = [&](RenderTexture* source, RenderTexture* destination) {
            camera.RemoveImageFilter(second.Record());
            ImageFilters::Blit(source, destination, *m_AddGreen, -1, true);
        };
        RenderFrame();
        EXPECT_TRUE(second.calls.empty());
        ExpectNear(Pixel(nullptr, 32, 32), { 0, 64, 0 }, "the first filter's image reaches the screen");
        EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0U);
    }
    TEST_F(ImageFilterPixelTests, FiltersRunInTheOrderOfTheirComponentsWhateverOrderTheyCameIn)
    {
        Camera& camera = MakeFilteredCamera();
        // AddFilter is not used here because it registers at once, and this test needs both
        // components to exist before either record is added.
        TestImageFilter& first = *AddNewComponent<TestImageFilter>(camera.GetGameObject());
        TestImageFilter& second = *AddNewComponent<TestImageFilter>(camera.GetGameObject());
        std::vector<std::string> order;
        for (auto [filter, name] : { std::pair { &first, "first" }, std::pair { &second, "second" } })
        {
            filter->material = m_AddGreen;
            // The name is copied into the action because the loop variable is gone by the time the
            // frame runs. The order vector is captured by reference and outlives both frames.
            filter->action = [&, name = std::string(name)](RenderTexture* source, RenderTexture* destination) {
                order.push_back(name);
                ImageFilters::Blit(source, destination, *m_AddGreen, -1, true);
            };
        }
        // The second component comes first, and the first's record twice: equal positions keep
        // their order, and removing takes every copy.
        camera.AddImageFilter(second.Record());
        camera.AddImageFilter(first.Record());
        camera.AddImageFilter(first.Record());
        RenderFrame();
        EXPECT_EQ(order, (std::vector<std::string> { "first", "first", "second" }));
        order.clear();
        camera.RemoveImageFilter(first.Record());
        RenderFrame();
        EXPECT_EQ(order, (std::vector<std::string> { "second" }));
        camera.RemoveImageFilter(second.Record());
        // Blue is put down first so that the black found afterwards proves that the camera cleared
        // the screen itself.
        FillBackBuffer(0, 0, 1);
        RenderFrame();
        ExpectNear(Pixel(nullptr, 32, 32), { 0, 0, 0 }, "without filters the camera draws straight to the screen");
    }
} // namespace
