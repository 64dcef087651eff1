#pragma once
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include <string>
#include <vector>

// A camera scene whose suite draws on a headless ES 2.0 device (llvmpipe) of Width x Height pixels.
template<int Width, int Height = Width>
class HeadlessCameraScene : public CameraTestScene
{
protected:
    static void SetUpTestSuite()
    {
        s_Headless = new HeadlessGLES20Device();
        std::string error;
        ASSERT_TRUE(s_Headless->Start(Width, Height, error)) << error;
        SetGfxDevice(s_Headless->GetDevice());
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
        delete s_Headless;
        s_Headless = nullptr;
    }

    static inline HeadlessGLES20Device* s_Headless = nullptr;
};
