#pragma once
#include "Platform/Host/GLSurface.h"
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/GLES20Device/GLDriverLoaded.h"
#include <memory>
#include <string>
#include <vector>

// A camera scene whose suite draws on a headless device (llvmpipe) of Width x Height pixels: ES 2.0,
// or the 1.1 device for a suite that starts it with StartDevice(1).
template<int Width, int Height = Width>
class HeadlessCameraScene : public CameraTestScene
{
protected:
    static void SetUpTestSuite() { StartDevice(2); }

    // A context of that OpenGL ES version (2 or 1 for 1.1) and the engine's device for it; what the
    // device prints as it starts is kept from the test's output.
    static void StartDevice(int api)
    {
        host::SurfaceRequest request;
        request.width = Width;
        request.height = Height;
        request.apis = { api };
        std::string error;
        s_Surface = host::CreateGLSurface(request, error);
        ASSERT_NE(s_Surface, nullptr) << error;
        KeepGLDriverLoaded();
        testing::internal::CaptureStdout();
        s_Device = api == 2 ? CreateGfxDeviceGLES20() : CreateGfxDeviceGLES();
        testing::internal::GetCapturedStdout();
        ASSERT_NE(s_Device, nullptr);
        SetGfxDevice(s_Device);
    }

    static void TearDownTestSuite()
    {
        // The materials and shaders loaded here hold states of this device, which goes now.
        for (const int classID : { Material::kClassID, Shader::kClassID })
        {
            std::vector<Object*> objects;
            Object::FindAllDerivedObjectPointers(classID, &objects, false);
            for (Object* object : objects)
                Object::DestroyAndUnregister(object);
        }
        Shader::CleanupShaders();
        SetGfxDevice(nullptr);
        delete s_Device;
        s_Device = nullptr;
        s_Surface.reset();
    }

    static inline std::unique_ptr<host::GLSurface> s_Surface;
    static inline GfxDevice* s_Device = nullptr;
};
