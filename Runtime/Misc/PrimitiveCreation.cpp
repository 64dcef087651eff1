/*
 * Builds a ready-made game object from a table row that names its collider and built-in mesh.
 * CreatePrimitive checks the type, creates the object with its components, then assigns the mesh,
 * fits the collider to the mesh's bounds and sets the material.
 */
#include "Runtime/Misc/PrimitiveCreation.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include <algorithm>

namespace
{
    struct Primitive
    {
        const char* name;
        const char* collider;
        const char* mesh;
    };
    // Indexed directly by PrimitiveType, so the rows must keep the order of the enumeration. The
    // cylinder shares the capsule's collider type.
    const Primitive kPrimitives[] = {
        { "Sphere", "SphereCollider", "New-Sphere.fbx" },      { "Capsule", "CapsuleCollider", "New-Capsule.fbx" },
        { "Cylinder", "CapsuleCollider", "New-Cylinder.fbx" }, { "Cube", "BoxCollider", "Cube.fbx" },
        { "Plane", "MeshCollider", "New-Plane.fbx" },
    };

    // The collider was reset as it joined; it fits the mesh's bounds (a mesh collider takes the mesh
    // itself) and wakes with them.
    void FitCollider(Collider& collider, Mesh* mesh)
    {
        const AABB bounds = mesh != nullptr ? mesh->GetBounds() : AABB();
        const Vector3f extent = bounds.GetExtent();
        if (BoxCollider* box = dynamic_object_cast<BoxCollider>(&collider))
        {
            // Extents are half sizes: an extent of 0.5 on each axis gives a box of size 1.
            box->SetSize(extent * 2.0F);
            box->SetCenter(bounds.GetCenter());
        }
        else if (SphereCollider* sphere = dynamic_object_cast<SphereCollider>(&collider))
        {
            // The largest extent, so the sphere reaches the bounds on their longest axis.
            sphere->SetRadius(std::max({ extent.x, extent.y, extent.z }));
            sphere->SetCenter(bounds.GetCenter());
        }
        else if (CapsuleCollider* capsule = dynamic_object_cast<CapsuleCollider>(&collider))
        {
            // Direction 1 is the y axis, which is why the radius comes from x and z and the height
            // from y. Extents of 0.5, 1, 0.5 give radius 0.5 and height 2.
            capsule->SetDirection(1);
            capsule->SetRadius(std::max(extent.x, extent.z));
            capsule->SetHeight(extent.y * 2.0F);
            capsule->SetCenter(bounds.GetCenter());
        }
        else if (MeshCollider* meshCollider = dynamic_object_cast<MeshCollider>(&collider))
            meshCollider->SetSharedMesh(mesh);
        collider.AwakeAfterLoad(kAwakeDefault);
    }
}

GameObject* CreatePrimitive(int type)
{
    // Must come before the table lookup, as type is a plain int.
    if (type < kPrimitiveSphere || type > kPrimitivePlane)
        return nullptr;
    const Primitive& primitive = kPrimitives[type];
    GameObject& gameObject =
        CreateGameObject(primitive.name, { "Transform", "MeshFilter", primitive.collider, "MeshRenderer" });
    Mesh* mesh = GetBuiltinResource<Mesh>(primitive.mesh);
    gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
    // Asked for by the base class, which finds whichever collider the row named.
    FitCollider(*gameObject.QueryComponent<Collider>(), mesh);
    MeshRenderer& renderer = *gameObject.QueryComponent<MeshRenderer>();
    // Makes sure slot 0 exists before it is set, without dropping slots the renderer already has.
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), 1));
    renderer.SetMaterial(GetBuiltinResource<Material>("Default-Diffuse.mat"), 0);
    return &gameObject;
}
