#pragma once
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/Camera/tests/TrackingCameraScene.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// A camera scene on the whole Size x Size headless surface with a table of its own over the packed
// built-in resources (the program names them in ZIRUZ_BUILTIN_RESOURCES_FILE), an empty script mapper and
// a material of the built-in vertex-lit shader on a white texture, for meshes drawn in their lit shape.
template<int Size>
class WhiteVertexLitScene : public TrackingCameraScene<Size>
{
protected:
    typedef TrackingCameraScene<Size> Tracking;

    WhiteVertexLitScene() { m_Manager.SetPathRemap("library/ziruz default resources", ZIRUZ_BUILTIN_RESOURCES_FILE); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Tracking::SetUp());
        this->UseScriptMapper();
        m_Table.InitializeDefaultResources();
        Shader* shader =
            this->Track(static_cast<Shader*>(m_Table.GetResource(Shader::kClassID, "Normal-VertexLit.shader")));
        ASSERT_NE(shader, nullptr);
        m_Material = this->Track(Material::CreateMaterial(*shader, 0));
        Texture2D* white = this->Track(ProduceTyped<Texture2D>());
        white->Reset();
        ASSERT_TRUE(white->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        const ColorRGBA32 texels[4] = { ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                        ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255) };
        ASSERT_TRUE(white->SetPixels32(0, texels, 4));
        white->UpdateImageData();
        ZudiziDer::FastPropertyName mainTex;
        mainTex.Init("_MainTex");
        m_Material->SetTexture(mainTex, white);
    }

    // An orthographic camera at the position looking along +z, size units above and below its
    // centre, that clears to black.
    Camera& MakeOrthographicCamera(const Vector3f& position, float size)
    {
        Camera& camera = this->MakeCamera("camera", position);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(size);
        camera.SetNear(0.1F);
        camera.SetFar(20);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        return camera;
    }

    PathNamePersistentManager m_Manager { 2 };
    BuiltinResourceManager m_Table;
    Material* m_Material = nullptr;
};
