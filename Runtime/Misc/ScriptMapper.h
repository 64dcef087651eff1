#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Shader.h"
#include <map>
#include <string>

// The build's shaders by name: what Shader.Find, the shader language's fallbacks and the engine's
// hidden shaders look up. Older names of the built-in shaders are still found under their current
// names. A global game manager read from mainData; main thread only.
class ScriptMapper : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(ScriptMapper, GlobalGameManager, kScriptMapperClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    ScriptMapper(MemoryLabel memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}
    // The shader language finds shaders by name through the mapper.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    bool SkipInAssetGarbageTracking() const override { return true; }

    // The first loadable shader of the name, or of the current name an older one stands for; null
    // when there is none.
    Shader* FindShader(const std::string& name);
    // One name per shader: adding a shader again renames it.
    void AddShader(Shader& shader, const std::string& name);
    void RemoveShader(int instanceID);
    // The current name of an older built-in shader name; the name itself otherwise.
    static std::string CurrentShaderName(const std::string& name);

protected:
    ~ScriptMapper() override {}

private:
    struct ByInstanceID
    {
        bool operator()(const PPtr<Shader>& a, const PPtr<Shader>& b) const
        {
            return a.GetInstanceID() < b.GetInstanceID();
        }
    };
    struct NameToObjectMap
    {
        std::map<PPtr<Shader>, std::string, ByInstanceID> m_ObjectToName;
        static const char* GetTypeString() { return "NameToObjectMap"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_ObjectToName, "m_ObjectToName");
        }
    };
    void RebuildNameIndex();

    NameToObjectMap m_Shaders;
    // Derived from m_Shaders, never stored; equal names keep their insertion order.
    std::multimap<std::string, int> m_NameToObject;
};

// Null when slot 4 of the manager context is empty.
ScriptMapper* GetScriptMapperPtr();
