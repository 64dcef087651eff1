#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <map>
#include <string>
#include <vector>

// The engine's own resources (default shaders, font, primitive meshes, particle and GUI assets),
// named by file name and class and stored in the built-in resources file. The table holds only
// identifiers, never objects, so unloading a resource does not invalidate it. Filled once at
// start-up on the main thread, read without a lock afterwards.
class BuiltinResourceManager
{
public:
    // Registers the fixed list of the engine's resources and makes look-ups available.
    void InitializeDefaultResources();
    // The instance ID of the new entry; the class name must be registered. Entries stay sorted by
    // (name in strcmp order, class ID), the order look-ups bisect.
    int RegisterResource(int localFileID, const char* fileName, const char* className);
    int RegisterShader(int localFileID, const char* fileName)
    {
        return RegisterResource(localFileID, fileName, "Shader");
    }

    // The resource, loaded on demand; null with an error when it is not listed, fails to load or is
    // not of the class. Before the table is filled, null without a message, except for the two
    // shaders that are looked up regardless.
    Object* GetResource(int classID, const std::string& name);

    bool IsAvailable() const { return m_Available; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    size_t GetResourceCount() const { return m_Resources.size(); }

private:
    struct Resource
    {
        const char* name;
        int classID;
        int localFileID;
        int instanceID;
    };
    static bool Less(const Resource& resource, const char* name, int classID);

    std::vector<Resource> m_Resources;
    std::string m_ResourcePath;
    bool m_Available = false;
};

BuiltinResourceManager& GetBuiltinResourceManager();

template<class T>
T* GetBuiltinResource(const std::string& name)
{
    return static_cast<T*>(GetBuiltinResourceManager().GetResource(T::kClassID, name));
}

// The game's resource paths and the assets they name (paths are stored lower-case; several assets
// may share one), and the assets each asset needs loaded with it. A global game manager read from
// mainData. Main thread only.
class ResourceManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(ResourceManager, GlobalGameManager, kResourceManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    struct Dependency
    {
        PPtr<Object> m_Object;
        std::vector<PPtr<Object>> m_Dependencies;

        static const char* GetTypeString() { return "ResourceManager_Dependency"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    ResourceManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

    // The entries of the lower-cased path, in stored order; empty when there is none.
    Range GetPathRange(const std::string& path) const;
    Range GetAll() const { return Range(m_Container.begin(), m_Container.end()); }
    // Reads every recorded dependency of the asset that is not loaded yet, and theirs in turn;
    // each asset's dependencies are followed once, so cycles end.
    void PreloadDependencies(int instanceID);

    // The collection of unused assets keeps the manager without following its references, so an
    // asset that only the container names can still be unloaded.
    bool SkipInAssetGarbageTracking() const override { return true; }

protected:
    ~ResourceManager() override {}

private:
    Container m_Container;
    // Sorted by the instance ID of m_Object after every read.
    std::vector<Dependency> m_DependentAssets;
};

// Null when slot 14 of the manager context is empty.
ResourceManager* GetResourceManager();
