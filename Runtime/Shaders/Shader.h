#pragma once
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Utilities/LinkedList.h"
#include <string>

namespace ZudiziDer
{
    class IntShader;
    class Pass;
    class PropertySheet;
}
class Material;

// A shader asset: the source text and, once parsed for this device, the runtime shader built from it.
// A text that cannot be used here draws with the shared default runtime shader, which outputs
// magenta. Main thread only.
class Shader : public TextAsset
{
    REGISTER_DERIVED_CLASS(Shader, TextAsset, kShaderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Shader(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();
    static void CleanupClass();

    // Builds the runtime shader from source for the current device.
    void Parse(const std::string& text);
    // Stores the text, parses it and finds the shadow passes; whether it is usable here.
    bool SetScript(const std::string& text);
    void SetText(const std::string& text) override { SetScript(text); }
    std::string GetDeclaredClassName() const override { return m_ShaderName; }
    bool IsSupported() const;
    const std::string& GetShaderName() const { return m_ShaderName; }
    std::string GetName() const override { return m_ShaderName.empty() ? TextAsset::GetName() : m_ShaderName; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterThreadedLoad() override;

    // Never null: the default runtime shader stands in for a shader not (yet) parsed.
    // Whether a parse (or the default shader standing in for a failed one) gave it a runtime shader.
    bool HasRuntimeShader() const { return m_Shader != nullptr; }
    ZudiziDer::IntShader& GetRuntimeShader() const;
    bool NeedsParsing() const { return m_NeedsParsing; }
    // Whether Parse ran since the shader was made or unloaded.
    bool WasParsed() const { return m_WasParsed; }
    void ComputeShadowPasses();
    ZudiziDer::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    ZudiziDer::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    ZudiziDer::Pass* FindPassWithLightMode(int lightMode) const;
    int FindSubShaderWithTag(int tag, int value) const;
    ZudiziDer::PropertySheet* CreatePropertySheet() const;
    void AddMaterialUser(ListNode<Material>& node) { m_Users.push_back(node); }

    // The queue of its chosen subshader, which materials take unless a script set theirs.
    int GetRenderQueue() const;
    int GetMaximumLOD() const;
    void SetMaximumLOD(int lod);
    static int GetGlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

    // The shader of materials without one, made on first call.
    static Shader* GetDefault();
    static ZudiziDer::IntShader* GetDefaultRuntimeShader();

    // What the shader language's look-ups by name reach (the script mapper installs it): the Shader
    // of that name, or null.
    typedef Shader* (*NameLookup)(const std::string& name);
    static void SetNameLookup(NameLookup lookup);

    // The device is lost or made again: every shader drops its runtime shader, then parses anew.
    static void UnloadAllShaders();
    static void ReloadAllShaders();
    // Frees the default runtime shader and the shader language's shared state, before the device goes.
    static void CleanupShaders();

protected:
    ~Shader() override;

private:
    void RefreshUsersQueue();
    void DropRuntimeShader();

    ZudiziDer::IntShader* m_Shader;
    ZudiziDer::Pass* m_ShadowCasterPass = nullptr;
    ZudiziDer::Pass* m_ShadowCollectorPass = nullptr;
    List<Material> m_Users;
    std::string m_ShaderName;
    bool m_NeedsParsing = false;
    bool m_WasParsed = false;
};
