#pragma once
#include "tools/packer/MeshPrimitives.h"
#include <array>
#include <string>
#include <vector>

// The demo's harbour as plain numbers, read from its scene description without the engine: each
// drawn object's world matrix, mesh and material, the lights, the ambient and fog, and the camera.
// Matrices are column-major 4 x 4 as GL takes them. The scene is read as it stands when the level
// has just loaded (time 0): the transforms as described, the animations at their first key.
namespace harbour
{
    typedef std::array<float, 16> Matrix;
    typedef std::array<float, 3> Vec3;
    typedef std::array<float, 4> Color;

    struct Texture
    {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba; // rows from the bottom; empty for a render texture
        bool mipmaps = false;
        bool point = false; // sampled nearest rather than bilinear
        std::string format = "ARGB32"; // the packer's format name, or "RenderTexture"
    };

    struct DrawnObject
    {
        std::string name;
        Matrix world {};
        MeshArrays mesh;
        int texture = -1; // into Scene::textures, -1 for none (white)
        Color tint { 1, 1, 1, 1 };
        std::array<float, 4> textureST { 1, 1, 0, 0 };
        Vec3 boundsMin {}, boundsMax {}; // world axis-aligned bounds
        std::string shader; // the material's own shader object's name; empty for a built-in one
        int detailTexture = -1; // the material's "_Detail", into Scene::textures
        float cutoff = 0.5F; // the material's "_Cutoff"
        int layer = 0;
    };

    struct Light
    {
        int type = 1; // 0 spot, 1 directional, 2 point
        Color color { 1, 1, 1, 1 };
        float intensity = 1;
        float range = 10;
        Vec3 position {};
        Vec3 toLight {}; // unit, against the way the light shines
        float spotAngle = 30; // spot lights only, the cone's full angle in degrees
    };

    // A camera drawing into a render texture before the main camera draws.
    struct TextureCamera
    {
        Matrix view {};
        Color background { 0, 0, 0, 1 };
        float fieldOfView = 60, nearClip = 0.3F, farClip = 1000;
        uint32_t cullingMask = ~0U;
        int texture = -1; // into Scene::textures
    };

    // The reference level's OverlayQuad script: a quad drawn over the main camera's picture in
    // screen units (0 to 1), its bottom and top edges in their colours, by the material's texture.
    struct Overlay
    {
        float x = 0, y = 0, width = 0, height = 0;
        Color bottom { 1, 1, 1, 1 }, top { 1, 1, 1, 1 };
        int texture = -1; // into Scene::textures
    };

    struct Scene
    {
        std::vector<DrawnObject> objects;
        std::vector<Texture> textures;
        std::vector<Light> lights;
        Color ambient { 0.2F, 0.2F, 0.2F, 1 };
        bool fog = false;
        int fogMode = 3;
        Color fogColor { 0.5F, 0.5F, 0.5F, 1 };
        float fogStart = 0, fogEnd = 300, fogDensity = 0.01F;
        Color background { 0, 0, 0, 1 };
        Matrix view {};
        float fieldOfView = 60, nearClip = 0.3F, farClip = 1000;
        std::vector<TextureCamera> textureCameras; // in the order they draw
        std::vector<Overlay> overlays;
    };

    // False with the reason when the file is missing or not the shape the packer reads.
    bool ReadScene(const std::string& path, Scene& scene, std::string& error);

    // Whether the light reaches the object: directional lights reach everything, the others reach
    // what their range's sphere meets (by the object's world bounds).
    bool LightReaches(const Light& light, const DrawnObject& object);

    Matrix Multiply(const Matrix& a, const Matrix& b);
    Matrix Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
}
