#pragma once
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/tests/TrackingCameraScene.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include <initializer_list>
#include <memory>
#include <vector>

// 33 height samples a side: two levels, a root over four finest patches.
inline constexpr int kTerrainResolution = 33;

// Terrains and their renderers (of type Drawer, gone before the scene's objects) drawn on the whole
// Size x Size headless surface (llvmpipe), with shaders the test reads into a script mapper of its own.
template<int Size, class Drawer>
class TerrainCameraScene : public TrackingCameraScene<Size>
{
protected:
    typedef TrackingCameraScene<Size> Tracking;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Tracking::SetUp());
        this->UseScriptMapper();
    }

    void TearDown() override
    {
        m_Renderers.clear();
        Tracking::TearDown();
    }

    // The shaders of the files in the script mapper under their own names; with supported, each must
    // run on the device.
    void AddShaders(std::initializer_list<const char*> paths, bool supported = false)
    {
        for (const char* path : paths)
        {
            Shader* shader = this->Track(ProduceTyped<Shader>());
            shader->Reset();
            ASSERT_TRUE(shader->SetScript(this->ReadText(path))) << path;
            if (supported)
            {
                ASSERT_TRUE(shader->IsSupported()) << path;
            }
            this->m_Mapper->AddShader(*shader, shader->GetName());
        }
    }

    // A terrain of the size whose normalised heights come from the function of grid (x, z).
    TerrainData& MakeTerrain(const Vector3f& size, float (*height)(int x, int z), int resolution = kTerrainResolution)
    {
        TerrainData* data = this->Track(ProduceTyped<TerrainData>());
        data->Reset();
        data->AwakeAfterLoad(kAwakeDefault);
        Heightmap& map = data->GetHeightmap();
        map.SetResolution(resolution);
        map.SetSize(size);
        std::vector<float> heights(size_t(resolution) * size_t(resolution));
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x)
                heights[size_t(z) * size_t(resolution) + size_t(x)] = height(x, z);
        map.SetHeights(0, 0, resolution, resolution, heights.data(), false);
        return *data;
    }

    // 4 x 4 texels of the colour, mipmapped.
    Texture2D* SolidTexture(const ColorRGBA32& color)
    {
        Texture2D* texture = this->Track(ProduceTyped<Texture2D>());
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
        const std::vector<ColorRGBA32> colors(16, color);
        EXPECT_TRUE(texture->SetPixels32(0, colors.data(), 16));
        texture->UpdateImageData();
        return texture;
    }

    // An orthographic camera looking along +z, world +x to the right, showing 2 x halfHeight units
    // up to the far plane, drawing forward so the shaders' programs run, over magenta.
    Camera& MakeSideCamera(const Vector3f& position, float halfHeight, float farPlane)
    {
        Camera& camera = this->MakeCamera("camera", position);
        camera.SetRenderingPath(ZudiziDer::kPathForward);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(halfHeight);
        camera.SetNear(0.3F);
        camera.SetFar(farPlane);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
        return camera;
    }

    std::vector<std::unique_ptr<Drawer>> m_Renderers;
};
