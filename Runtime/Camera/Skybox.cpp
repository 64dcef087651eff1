/*
 * Draws a skybox cube centred on the camera, and stores the material a camera may carry for it.
 * RenderSkybox is static and works from the material it is given, not from the component. It saves
 * the device matrices, sets its own world and projection, draws by one of two paths chosen from
 * the shader's pass count, then restores the matrices. The view matrix is used as the caller left
 * it on the device.
 */
#include "Runtime/Camera/Skybox.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <cstring>

namespace
{
    // Six faces of four vertices: x, y, z, u, v.
    const float kSkyboxVertices[6][4][5] = {
        { { -1, 1, 1, 0, 1 }, { 1, 1, 1, 1, 1 }, { 1, -1, 1, 1, 0 }, { -1, -1, 1, 0, 0 } },
        { { 1, 1, -1, 0, 1 }, { -1, 1, -1, 1, 1 }, { -1, -1, -1, 1, 0 }, { 1, -1, -1, 0, 0 } },
        { { 1, 1, 1, 0, 1 }, { 1, 1, -1, 1, 1 }, { 1, -1, -1, 1, 0 }, { 1, -1, 1, 0, 0 } },
        { { -1, 1, -1, 0, 1 }, { -1, 1, 1, 1, 1 }, { -1, -1, 1, 1, 0 }, { -1, -1, -1, 0, 0 } },
        { { -1, 1, -1, 0, 1 }, { 1, 1, -1, 1, 1 }, { 1, 1, 1, 1, 0 }, { -1, 1, 1, 0, 0 } },
        { { -1, -1, 1, 0, 1 }, { 1, -1, 1, 1, 1 }, { 1, -1, -1, 1, 0 }, { -1, -1, -1, 0, 0 } },
    };
}

IMPLEMENT_CLASS(Skybox)
IMPLEMENT_OBJECT_SERIALIZE(Skybox)

template<class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", kMetaSimpleEditor);
}

Material* Skybox::GetMaterial() const { return m_CustomSkybox; }

void Skybox::SetMaterial(Material* material) { m_CustomSkybox = material; }

void Skybox::RenderSkybox(Material* material, const Camera& camera)
{
    // Both early exits come before any device state changes, so a missing material or shader
    // leaves nothing to restore.
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    if (shader == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const DeviceMatrices saved = SaveDeviceMatrices(device);
    const float nearPlane = camera.GetNear() * 0.01F;
    const float scale = camera.GetFar() * 10.0F;
    Matrix4x4f projection = Matrix4x4f::identity;
    if (!camera.GetOrthographic())
        projection.SetPerspective(camera.GetFieldOfView(), camera.GetAspect(), nearPlane, camera.GetFar());
    // The far plane at infinity, so the cube around the camera is never clipped.
    projection.Get(2, 2) = -0.99999899F;
    // Clip w becomes the distance d in front of the camera, so perspective depth is about
    // (0.999999d - 2n) / d, with n the reduced near plane: -1 at d = n, rising towards 0.999999
    // and never reaching 1.
    projection.Get(3, 2) = -1.0F;
    projection.Get(2, 3) = -1.99999905F * nearPlane;
    const Transform* transform = camera.QueryComponent<Transform>();
    Matrix4x4f world;
    world.SetTranslate(transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0));
    world.Scale(Vector3f(scale, scale, scale));
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection.GetPtr());

    ZudiziDer::IntShader& runtime = shader->GetRuntimeShader();
    const int passes = runtime.GetSubShaderCount() > 0 ? runtime.GetSubShader(0).GetPassCount() : 0;
    // Six passes means one flat texture per face: the face number doubles as the pass number, so
    // the order of kSkyboxVertices must match the order of the shader's passes.
    if (passes == 6)
    {
        DynamicVBO& vbo = device.GetDynamicVBO();
        for (int face = 0; face < 6; ++face)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            const uint32_t channels = (1U << kShaderChannelVertex) | (1U << kShaderChannelTexCoord0);
            // A refused chunk costs only this face; the others are still tried.
            if (!vbo.GetChunk(channels, 4, 0, kDynamicQuads, &vertices, &indices))
                continue;
            std::memcpy(vertices, kSkyboxVertices[face], sizeof(kSkyboxVertices[face]));
            vbo.ReleaseChunk(4, 0);
            if (const ChannelAssigns* assigns = material->SetPassWithShader(face, shader, 0))
                vbo.DrawChunk(*assigns);
        }
    }
    else
        for (int pass = 0; pass < passes; ++pass)
        {
            if (material->SetPassWithShader(pass, shader, 0) == nullptr)
                continue;
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& face : kSkyboxVertices)
                for (const auto& v : face)
                {
                    // The corner's own position serves as a 3D texture coordinate, a direction
                    // from the cube's centre, and the table's u and v go unused. It is set before
                    // the vertex that takes it.
                    device.ImmediateTexCoordAll(v[0], v[1], v[2]);
                    device.ImmediateVertex(v[0], v[1], v[2]);
                }
            device.ImmediateEnd();
        }
    device.SetViewMatrix(saved.view.GetPtr());
    device.SetWorldMatrix(saved.world.GetPtr());
    device.SetProjectionMatrix(saved.projection.GetPtr());
}
