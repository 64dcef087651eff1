/*
 * Finds the box of a game object, in world space or in its own transform's space, by asking its
 * renderer first and its mesh filter's shared mesh second. Both calculations zero the result
 * before looking, so a false return leaves a defined box. A renderer that is disabled or inactive
 * counts as absent, and the mesh takes over.
 */
#include "Runtime/Filters/Mesh/GameObjectBounds.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Transform/Transform.h"

namespace
{
    Renderer* ShowingRenderer(Ziruz::GameObject& gameObject)
    {
        Renderer* renderer = gameObject.QueryComponent<Renderer>();
        return renderer != nullptr && IsRendererEnabledAndActive(*renderer) ? renderer : nullptr;
    }

    Mesh* FilteredMesh(Ziruz::GameObject& gameObject)
    {
        MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
        return filter != nullptr ? filter->GetSharedMesh() : nullptr;
    }
}

bool IsRendererEnabledAndActive(const Renderer& renderer) { return renderer.IsActive() && renderer.GetEnabled(); }

bool CalculateWorldBounds(Ziruz::GameObject& gameObject, AABB& bounds)
{
    bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (Renderer* renderer = ShowingRenderer(gameObject))
    {
        bounds = renderer->GetWorldAABB();
        return true;
    }
    Mesh* mesh = FilteredMesh(gameObject);
    Transform* transform = gameObject.QueryComponent<Transform>();
    // The mesh's box is in local space, so without a transform there is no way to place it in the
    // world.
    if (mesh == nullptr || transform == nullptr)
        return false;
    TransformAABB(mesh->GetBounds(), transform->GetLocalToWorldMatrix(), bounds);
    return true;
}

bool CalculateLocalBounds(Ziruz::GameObject& gameObject, AABB& bounds)
{
    bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Transform* transform = gameObject.QueryComponent<Transform>();
    if (Renderer* renderer = ShowingRenderer(gameObject); renderer != nullptr && transform != nullptr)
    {
        // The renderer's box is relative to the matrix it draws with, which need not be the
        // transform's own. The box therefore goes through world space and back: the renderer's
        // matrix first, then the transform's inverse.
        const TransformInfo& info = renderer->GetTransformInfo();
        Matrix4x4f toLocal;
        transform->GetWorldToLocalMatrix(toLocal);
        toLocal *= info.worldMatrix;
        TransformAABB(info.localAABB, toLocal, bounds);
        return true;
    }
    if (Mesh* mesh = FilteredMesh(gameObject))
    {
        bounds = mesh->GetBounds();
        return true;
    }
    return false;
}
