#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
    // Older names of the built-in shaders and the names they go by now, compared in this order.
    const char* const kRenamedShaders[][2] = {
        { " VertexLit", "VertexLit" },
        { " Diffuse", "Diffuse" },
        { " Glossy", "Specular" },
        { " Bumped", "Bumped Diffuse" },
        { " BumpedSpecular", "Bumped Specular" },
        { "ParallaxBump/Diffuse", "Parallax Diffuse" },
        { "ParallaxBump/Specular", "Parallax Specular" },
        { "Alpha/VertexLit", "Transparent/VertexLit" },
        { "Alpha/Diffuse", "Transparent/Diffuse" },
        { "Alpha/Glossy", "Transparent/Specular" },
        { "Alpha/Bumped", "Transparent/Bumped Diffuse" },
        { "Alpha/BumpedSpecular", "Transparent/Bumped Specular" },
        { "ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse" },
        { "ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular" },
        { "Reflective/Glossy", "Reflective/Specular" },
        { "Reflective/Bumped", "Reflective/Bumped Diffuse" },
        { "Reflective/BumpedSpecular", "Reflective/Bumped Specular" },
        { "ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse" },
        { "ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular" },
        { "Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular" },
        { "Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse" },
        { "Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular" },
        { "Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit" },
        { "Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse" },
        { "Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular" },
        { "Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse" },
        { "Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular" },
        { "Diffuse Fast", "Legacy Shaders/Diffuse Fast" },
        { "Self-Illumin/Glossy", "Self-Illumin/Specular" },
        { "Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse" },
        { "Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular" },
        { "ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse" },
        { "ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular" },
        { " DiffuseDetail", "Diffuse Detail" },
        { " Diffuse (fast)", "Legacy Shaders/Diffuse Fast" },
        { " Decal", "Decal" },
    };
}

IMPLEMENT_CLASS(ScriptMapper)
IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}

namespace
{
    Shader* FindShaderThroughMapper(const std::string& name)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        return mapper != nullptr ? mapper->FindShader(name) : nullptr;
    }
}

void ScriptMapper::InitializeClass() { Shader::SetNameLookup(&FindShaderThroughMapper); }

void ScriptMapper::CleanupClass() { Shader::SetNameLookup(nullptr); }

void ScriptMapper::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    RebuildNameIndex();
}

void ScriptMapper::RebuildNameIndex()
{
    m_NameToObject.clear();
    for (const auto& [shader, name] : m_Shaders.m_ObjectToName)
        m_NameToObject.emplace(name, shader.GetInstanceID());
}

std::string ScriptMapper::CurrentShaderName(const std::string& name)
{
    for (const auto& renamed : kRenamedShaders)
        if (name == renamed[0])
            return renamed[1];
    return name;
}

Shader* ScriptMapper::FindShader(const std::string& name)
{
    for (const std::string& candidate : { name, CurrentShaderName(name) })
    {
        auto range = m_NameToObject.equal_range(candidate);
        for (auto entry = range.first; entry != range.second; ++entry)
            if (Shader* shader = DereferenceInstanceID<Shader>(entry->second))
                return shader;
    }
    return nullptr;
}

void ScriptMapper::AddShader(Shader& shader, const std::string& name)
{
    RemoveShader(shader.GetInstanceID());
    m_Shaders.m_ObjectToName[PPtr<Shader>(&shader)] = name;
    m_NameToObject.emplace(name, shader.GetInstanceID());
}

void ScriptMapper::RemoveShader(int instanceID)
{
    auto found = m_Shaders.m_ObjectToName.find(PPtr<Shader>(instanceID));
    if (found == m_Shaders.m_ObjectToName.end())
        return;
    auto range = m_NameToObject.equal_range(found->second);
    for (auto entry = range.first; entry != range.second; ++entry)
        if (entry->second == instanceID)
        {
            m_NameToObject.erase(entry);
            break;
        }
    m_Shaders.m_ObjectToName.erase(found);
}

ScriptMapper* GetScriptMapperPtr()
{
    return static_cast<ScriptMapper*>(GetManagerPtrFromContext(ManagerContext::kScriptMapper));
}
