/*
 * Turns names and paths into engine objects by two separate routes. Built-in resources go through
 * a sorted table: start-up fills it from a constant list, turning each row into a class ID and an
 * instance ID, and GetResource later bisects it and dereferences the instance ID it finds. A
 * game's own assets go through ResourceManager, whose path map and dependency lists arrive by
 * Transfer, which also sorts the lists so that PreloadDependencies can bisect them. Both routes
 * rest on that sorting: an entry out of order would be missed, not found slowly.
 */
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <cstring>
#include <set>

namespace
{
    struct DefaultResource
    {
        int localFileID;
        // Not unique by itself: "Arial.ttf" is listed as a Texture2D, a Material and a Font, so a
        // row is identified by file name and class together.
        const char* fileName;
        const char* className;
    };

    // Where each of the engine's resources lies in the built-in resources file.
    const DefaultResource kDefaultResources[] = {
        // Shader
        { 1, "Normal-DiffuseFast.shader", "Shader" },
        { 2, "Normal-Bumped.shader", "Shader" },
        { 3, "Normal-Glossy.shader", "Shader" },
        { 4, "Normal-BumpSpec.shader", "Shader" },
        { 5, "Normal-DiffuseDetail.shader", "Shader" },
        { 6, "Normal-VertexLit.shader", "Shader" },
        { 7, "Normal-Diffuse.shader", "Shader" },
        { 8, "Normal-Parallax.shader", "Shader" },
        { 9, "Normal-ParallaxSpec.shader", "Shader" },
        { 10, "Illumin-Diffuse.shader", "Shader" },
        { 11, "Illumin-Bumped.shader", "Shader" },
        { 12, "Illumin-Glossy.shader", "Shader" },
        { 13, "Illumin-BumpSpec.shader", "Shader" },
        { 14, "Illumin-VertexLit.shader", "Shader" },
        { 15, "Illumin-Parallax.shader", "Shader" },
        { 16, "Illumin-ParallaxSpec.shader", "Shader" },
        { 20, "Reflect-Diffuse.shader", "Shader" },
        { 21, "Reflect-Bumped.shader", "Shader" },
        { 22, "Reflect-Glossy.shader", "Shader" },
        { 23, "Reflect-BumpSpec.shader", "Shader" },
        { 24, "Reflect-VertexLit.shader", "Shader" },
        { 25, "Reflect-BumpNolight.shader", "Shader" },
        { 26, "Reflect-BumpVertexLit.shader", "Shader" },
        { 27, "Reflect-Parallax.shader", "Shader" },
        { 28, "Reflect-ParallaxSpec.shader", "Shader" },
        { 30, "Alpha-Diffuse.shader", "Shader" },
        { 31, "Alpha-Bumped.shader", "Shader" },
        { 32, "Alpha-Glossy.shader", "Shader" },
        { 33, "Alpha-BumpSpec.shader", "Shader" },
        { 34, "Alpha-VertexLit.shader", "Shader" },
        { 35, "Alpha-Parallax.shader", "Shader" },
        { 36, "Alpha-ParallaxSpec.shader", "Shader" },
        { 50, "AlphaTest-VertexLit.shader", "Shader" },
        { 51, "AlphaTest-Diffuse.shader", "Shader" },
        { 52, "AlphaTest-Bumped.shader", "Shader" },
        { 53, "AlphaTest-Glossy.shader", "Shader" },
        { 54, "AlphaTest-BumpSpec.shader", "Shader" },
        { 60, "Shadow-ScreenBlur.shader", "Shader" },
        { 61, "Camera-DepthTexture.shader", "Shader" },
        { 62, "Camera-DepthNormalTexture.shader", "Shader" },
        { 63, "Internal-PrePassLighting.shader", "Shader" },
        { 64, "Internal-PrePassCollectShadows.shader", "Shader" },
        { 65, "Internal-CombineDepthNormals.shader", "Shader" },
        { 66, "Internal-BlitCopy.shader", "Shader" },
        { 67, "Shadow-ScreenBlurRotated.shader", "Shader" },
        { 100, "Decal.shader", "Shader" },
        { 101, "Flare.shader", "Shader" },
        { 102, "Internal-Flare.shader", "Shader" },
        { 103, "skybox cubed.shader", "Shader" },
        { 104, "skybox.shader", "Shader" },
        { 105, "Internal-Halo.shader", "Shader" },
        { 200, "Particle Add.shader", "Shader" },
        { 201, "Particle AddMultiply.shader", "Shader" },
        { 202, "Particle AddSmooth.shader", "Shader" },
        { 203, "Particle Alpha Blend.shader", "Shader" },
        { 205, "Particle Multiply.shader", "Shader" },
        { 206, "Particle MultiplyDouble.shader", "Shader" },
        { 207, "Particle Premultiply Blend.shader", "Shader" },
        { 208, "Particle VertexLit Blended.shader", "Shader" },
        { 9000, "Internal-GUITextureClip.shader", "Shader" },
        { 9001, "Internal-GUITextureClipText.shader", "Shader" },
        { 9002, "Internal-GUITexture.shader", "Shader" },
        { 9003, "Internal-GUITextureBlit.shader", "Shader" },
        { 10101, "Font.shader", "Shader" },
        // Texture2D
        { 10001, "Soft.psd", "Texture2D" },
        { 10103, "Arial.ttf", "Texture2D" },
        { 10300, "Default-Particle.psd", "Texture2D" },
        { 10401, "EscToExit_back.png", "Texture2D" },
        { 10402, "EscToExit_text.png", "Texture2D" },
        { 10411, "WarningSign.psd", "Texture2D" },
        { 11001, "GameSkin/box.png", "Texture2D" },
        { 11002, "GameSkin/button active.png", "Texture2D" },
        { 11003, "GameSkin/button hover.png", "Texture2D" },
        { 11004, "GameSkin/button on hover.png", "Texture2D" },
        { 11005, "GameSkin/button on.png", "Texture2D" },
        { 11006, "GameSkin/button.png", "Texture2D" },
        { 11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D" },
        { 11008, "GameSkin/horizontal scrollbar.png", "Texture2D" },
        { 11009, "GameSkin/horizontalslider.png", "Texture2D" },
        { 11010, "GameSkin/slider thumb active.png", "Texture2D" },
        { 11011, "GameSkin/slider thumb.png", "Texture2D" },
        { 11012, "GameSkin/slidert humb hover.png", "Texture2D" },
        { 11013, "GameSkin/toggle active.png", "Texture2D" },
        { 11014, "GameSkin/toggle hover.png", "Texture2D" },
        { 11015, "GameSkin/toggle on hover.png", "Texture2D" },
        { 11016, "GameSkin/toggle on.png", "Texture2D" },
        { 11017, "GameSkin/toggle on active.png", "Texture2D" },
        { 11018, "GameSkin/toggle.png", "Texture2D" },
        { 11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D" },
        { 11020, "GameSkin/vertical scrollbar.png", "Texture2D" },
        { 11021, "GameSkin/verticalslider.png", "Texture2D" },
        { 11022, "GameSkin/window on.png", "Texture2D" },
        { 11023, "GameSkin/window.png", "Texture2D" },
        { 11024, "GameSkin/textfield.png", "Texture2D" },
        { 11025, "GameSkin/textfield on.png", "Texture2D" },
        { 11026, "GameSkin/textfield hover.png", "Texture2D" },
        // Material
        { 10100, "Arial.ttf", "Material" },
        { 10301, "Default-Particle.mat", "Material" },
        { 10302, "Default-Diffuse.mat", "Material" },
        // Font
        { 10102, "Arial.ttf", "Font" },
        // Mesh
        { 10200, "Sphere.fbx", "Mesh" },
        { 10202, "Cube.fbx", "Mesh" },
        { 10203, "Cylinder.fbx", "Mesh" },
        { 10204, "Plane.fbx", "Mesh" },
        { 10205, "Capsule.fbx", "Mesh" },
        { 10206, "New-Cylinder.fbx", "Mesh" },
        { 10207, "New-Sphere.fbx", "Mesh" },
        { 10208, "New-Capsule.fbx", "Mesh" },
        { 10209, "New-Plane.fbx", "Mesh" },
        // MonoBehaviour
        { 11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour" },
        // MonoScript
        { 11999, "UserAuthorizationDialog", "MonoScript" },
        { 12000, "Terrain", "MonoScript" },
        { 12001, "GUISkin", "MonoScript" },
    };

    // Looked up even before the table is filled, by the code that draws before start-up ends.
    bool IsAlwaysLookedUp(const std::string& name)
    {
        // While the table is empty, a look-up of either name finds no entry and ends in the logged
        // error, where other names give a silent null.
        return name == "Internal-Halo.shader" || name == "Internal-GUITexture.shader";
    }

    BuiltinResourceManager g_BuiltinResourceManager;
}

// Takes a bare name and class ID instead of a second Resource, so that a look-up can compare
// against its key without building an entry. Registration and look-up must both order by this
// function, or the bisection breaks.
bool BuiltinResourceManager::Less(const Resource& resource, const char* name, int classID)
{
    // Case-sensitive byte order: "Internal-GUITexture.shader" sorts before
    // "Internal-GUITextureBlit.shader" because '.' (46) is below 'B' (66). The class ID decides
    // only between equal names.
    int order = std::strcmp(resource.name, name);
    return order != 0 ? order < 0 : resource.classID < classID;
}

void BuiltinResourceManager::InitializeDefaultResources()
{
    // Must be set before the loop, since RegisterResource derives every instance ID from this
    // path.
    m_ResourcePath = "Library/ziruz default resources";
    m_Available = true;
    for (const DefaultResource& resource : kDefaultResources)
        RegisterResource(resource.localFileID, resource.fileName, resource.className);
}

int BuiltinResourceManager::RegisterResource(int localFileID, const char* fileName, const char* className)
{
    Resource resource;
    // Keeps the pointer, not a copy, so the caller's string must live as long as the table; the
    // literals of the default list do.
    resource.name = fileName;
    // Resolved once here, so look-ups compare integers instead of class names.
    resource.classID = Object::StringToClassID(className);
    resource.localFileID = localFileID;
    resource.instanceID = GetPersistentManager().InstanceIDFromPathAndFileID(m_ResourcePath, localFileID);
    // An entry equal in name and class is not rejected: upper_bound puts the new one after it, and
    // since GetResource takes the first match, the earlier registration keeps winning.
    auto position = std::upper_bound(m_Resources.begin(), m_Resources.end(), resource,
                                     [](const Resource& a, const Resource& b) { return Less(a, b.name, b.classID); });
    // Inserting in the middle moves the later entries, a cost paid at registration so that a
    // look-up needs only a bisection.
    m_Resources.insert(position, resource);
    return resource.instanceID;
}

Object* BuiltinResourceManager::GetResource(int classID, const std::string& name)
{
    if (!m_Available && !IsAlwaysLookedUp(name))
        return nullptr;
    // Finds the first entry not below (name, classID), which need not be a match: "Cube.fbx" asked
    // for as a Material lands on the Mesh entry of that name or on a later one, or at the end.
    // Hence the check of both parts below.
    auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), name,
                                  [classID](const Resource& resource, const std::string& key) {
                                      return Less(resource, key.c_str(), classID);
                                  });
    // The class must be exactly the listed one here; asking for "Soft.psd" by a base class of
    // Texture2D finds nothing.
    if (found != m_Resources.end() && found->classID == classID && name == found->name)
    {
        Object* object = DereferenceInstanceID<Object>(found->instanceID);
        // GetBuiltinResource casts the result to its type without a check of its own, so an object
        // of another class must not get through.
        if (object != nullptr && Object::IsDerivedFrom(*object, classID))
            return object;
    }
    // Reached both when no entry matches and when the entry's object is missing or of the wrong
    // class; the message does not tell these apart.
    ErrorStringAt("The resource " + name + " could not be loaded from the resource file!",
                  "Runtime/Misc/ResourceManager", __LINE__);
    return nullptr;
}

BuiltinResourceManager& GetBuiltinResourceManager() { return g_BuiltinResourceManager; }

IMPLEMENT_CLASS(ResourceManager)
IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

template<class TransferFunction>
void ResourceManager::Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // Only reading can change the order, so writing leaves the list as it is. PreloadDependencies
    // bisects by instance ID and relies on this sort.
    if constexpr (TransferFunction::IsReading())
        std::sort(m_DependentAssets.begin(), m_DependentAssets.end(), [](const Dependency& a, const Dependency& b) {
            return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
        });
}

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const
{
    // Only the argument is lowered, so a stored key with capitals could not be found:
    // "Textures/Wood" searches for "textures/wood". The iterators point into m_Container and are
    // good only while its entries stay.
    return m_Container.equal_range(ToLower(path));
}

// The asset itself is not read here, only what it depends on. With A needing B and C, and B
// needing C, the order is B, then C on behalf of B, then back to A, where C is read again only if
// it is still not loaded.
void ResourceManager::PreloadDependencies(int instanceID)
{
    // Depth first in recorded order, on an explicit stack so that a long chain in the data cannot
    // exhaust the thread's stack: each frame is an entry and its next dependency.
    std::set<int> visited;
    // The frames point into m_DependentAssets, so that vector must not change while the walk runs,
    // including during the reads it triggers.
    std::vector<std::pair<const Dependency*, size_t>> stack;
    auto visit = [&](int id) {
        if (visited.count(id) != 0)
            return;
        auto entry = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), id,
                                      [](const Dependency& e, int key) { return e.m_Object.GetInstanceID() < key; });
        // An asset without an entry has no recorded dependencies and gets no frame.
        if (entry == m_DependentAssets.end() || entry->m_Object.GetInstanceID() != id)
            return;
        // Marked when pushed, not when finished; otherwise A needing B and B needing A would push
        // each other without end.
        visited.insert(id);
        stack.push_back({ &*entry, 0 });
    };
    visit(instanceID);
    while (!stack.empty())
    {
        // References into the top frame, so that advancing next is remembered. A push or pop can
        // invalidate them, which is why neither is used after visit or pop_back.
        auto& [entry, next] = stack.back();
        if (next == entry->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // Advanced before visit pushes a new frame, so this one resumes at the following
        // dependency.
        int dependencyID = entry->m_Dependencies[next++].GetInstanceID();
        // The result of the read is not checked: a dependency that fails to load does not stop the
        // walk.
        if (FindLoadedObjectByInstanceID(dependencyID) == nullptr)
            ReadObjectByInstanceID(dependencyID);
        // Done for loaded objects too, because their own dependencies may still be unread.
        visit(dependencyID);
    }
}

ResourceManager* GetResourceManager()
{
    // The cast is unchecked and relies on this slot being filled only with a manager of its class.
    return static_cast<ResourceManager*>(GetManagerPtrFromContext(ManagerContext::kResourceManager));
}
