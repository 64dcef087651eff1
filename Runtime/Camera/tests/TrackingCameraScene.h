#pragma once
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/tests/HeadlessCameraScene.h"
#include "Runtime/Misc/ScriptMapper.h"
#include <GLES2/gl2.h>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A headless camera scene drawing on the whole surface, whose tests track the engine objects they
// make: those go after the scene's game objects, newest first, and after the script mapper of the
// test, if it has one, leaves the context.
template<int Width, int Height = Width>
class TrackingCameraScene : public HeadlessCameraScene<Width, Height>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(this->s_Device, nullptr);
        CameraTestScene::SetUp();
        this->m_RenderManager->SetWindowRect(Rectf(0, 0, Width, Height));
    }

    void TearDown() override
    {
        CameraTestScene::TearDown();
        if (m_Mapper != nullptr)
            SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        DestroyTracked();
    }

    template<class T>
    T* Track(T* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    void DestroyTracked()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindLoadedObjectByInstanceID(*it))
                Object::DestroyAndUnregister(object);
        m_Objects.clear();
    }

    // An empty script mapper of the test's own in the context; tracked first, it goes last.
    void UseScriptMapper()
    {
        m_Mapper = Track(ProduceTyped<ScriptMapper>());
        m_Mapper->Reset();
        SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
    }

    // The whole surface as RGBA bytes, bottom row first.
    static std::vector<uint8_t> ReadSurface()
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(Width * Height * 4));
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static std::string ReadText(const char* path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    ScriptMapper* m_Mapper = nullptr;
    std::vector<int> m_Objects;
};
