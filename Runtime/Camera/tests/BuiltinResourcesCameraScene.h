#pragma once
#include "Runtime/Camera/tests/TrackingCameraScene.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"

// A camera scene drawing on the whole headless surface with the packed built-in resources, which the
// program names in ZIRUZ_BUILTIN_RESOURCES_FILE.
template<int Width, int Height = Width>
class BuiltinResourcesCameraScene : public TrackingCameraScene<Width, Height>
{
protected:
    typedef TrackingCameraScene<Width, Height> Tracking;

    BuiltinResourcesCameraScene()
    {
        m_Manager.SetPathRemap("library/ziruz default resources", ZIRUZ_BUILTIN_RESOURCES_FILE);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Tracking::SetUp());
        GetBuiltinResourceManager().InitializeDefaultResources();
    }

    // A camera at the position looking down +z that clears to black.
    Camera& MakeBlackCamera(const Vector3f& position)
    {
        Camera& camera = this->MakeCamera("camera", position);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        return camera;
    }

    PathNamePersistentManager m_Manager { 2 };
};

// The same with the built-in textures on the suite's device, an ES 2.0 one unless the suite starts
// its own.
template<int Width, int Height = Width>
class BuiltinTexturesCameraScene : public BuiltinResourcesCameraScene<Width, Height>
{
protected:
    static void SetUpTestSuite() { Start(2); }

    // The device of that OpenGL ES version (2, or 1 for 1.1) and the built-in textures on it.
    static void Start(int api)
    {
        HeadlessCameraScene<Width, Height>::StartDevice(api);
        InitializeBuiltinTextures();
    }

    static void TearDownTestSuite()
    {
        CleanupBuiltinTextures();
        HeadlessCameraScene<Width, Height>::TearDownTestSuite();
    }
};
