/*
 * Builds Mesh objects for the tests and hands them out in a unique_ptr whose deleter calls
 * Object::DestroyAndUnregister, so a mesh goes away with the scope that holds it.
 */
#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <memory>
#include <vector>

struct MeshDeleter
{
    void operator()(Mesh* mesh) const { Object::DestroyAndUnregister(mesh); }
};
typedef std::unique_ptr<Mesh, MeshDeleter> MeshPtr;

inline MeshPtr NewMesh()
{
    Mesh* mesh = ProduceTyped<Mesh>();
    mesh->Reset();
    return MeshPtr(mesh);
}

// A mesh of the given positions and one triangle-list sub-mesh.
inline MeshPtr NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& triangles)
{
    MeshPtr mesh = NewMesh();
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    // An empty triangle list also goes through here, with a count of 0.
    mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, 0);
    return mesh;
}
