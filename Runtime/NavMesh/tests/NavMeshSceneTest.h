#pragma once
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/TestSupport/NavMesh/NavMeshFixtures.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <vector>

// The navigation layers and settings in their slots, the settings handing the manager a mesh of a
// fixture; a test may destroy the mesh itself (and clear it here) or switch to other fixtures' meshes.
class NavMeshSceneTest : public testing::Test
{
protected:
    // From the fixture's SetUp.
    void StartScene(NavMeshFixture fixture)
    {
        layers = ProduceTyped<NavMeshLayers>();
        SetManagerInContext(ManagerContext::kNavMeshLayers, layers);
        settings = ProduceTyped<NavMeshSettings>();
        SetManagerInContext(ManagerContext::kNavMeshSettings, settings);
        mesh = MakeMesh(fixture);
        settings->SetNavMesh(mesh);
        settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    }

    void TearDown() override
    {
        GetNavMeshManagerPtr()->SetNavMesh(nullptr, nullptr);
        if (mesh != nullptr)
            Object::DestroyAndUnregister(mesh);
        for (NavMesh* other : others)
            Object::DestroyAndUnregister(other);
        SetManagerInContext(ManagerContext::kNavMeshSettings, nullptr);
        SetManagerInContext(ManagerContext::kNavMeshLayers, nullptr);
        Object::DestroyAndUnregister(settings);
        Object::DestroyAndUnregister(layers);
    }

    // The scene's mesh becomes another fixture.
    NavMesh& Use(NavMeshFixture fixture)
    {
        NavMesh* other = MakeMesh(fixture);
        others.push_back(other);
        settings->SetNavMesh(other);
        settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        return *other;
    }

    NavMeshLayers* layers = nullptr;
    NavMeshSettings* settings = nullptr;
    NavMesh* mesh = nullptr;
    std::vector<NavMesh*> others;

private:
    static NavMesh* MakeMesh(NavMeshFixture fixture)
    {
        const std::vector<uint8_t> set = MakeNavMeshFixture(fixture);
        NavMesh* made = ProduceTyped<NavMesh>();
        made->SetMeshData(set.data(), set.size());
        made->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        return made;
    }
};
