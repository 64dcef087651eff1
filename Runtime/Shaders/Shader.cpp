/*
 * Turns shader source text into the runtime shader that materials draw with, and puts a shared
 * default in its place when there is no device or the text yields nothing usable. Waking and
 * SetScript both run Parse and then ComputeShadowPasses, in that order, because the passes point
 * into the runtime shader just made. Waking also sends the new render queue to the materials using
 * the shader. Look-ups by name come back in through FindShaderByName, which may parse another
 * shader on the spot.
 */
#include "Runtime/Shaders/Shader.h"
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <cstdio>
#include <vector>

namespace
{
    // One pass without culling that fills with the constant colour (1,0,1,1), magenta.
    const char kDefaultShaderSource[] = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } "
                                        "Pass{ Cull Off SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant "
                                        "}}}\t \n}";

    // Shared by every shader that has no runtime shader of its own, so ownership is decided by
    // comparing pointers with this one: DropRuntimeShader deletes what differs.
    ZudiziDer::IntShader* s_DefaultRuntimeShader = nullptr;
    bool s_ZudiziDerStarted = false;
    Shader* s_DefaultShader = nullptr;
    Shader::NameLookup s_NameLookup = nullptr;

    // The default runtime shader needs a device to be built on; until one exists shaders hold none.
    void StartShaderLanguage()
    {
        if (!s_ZudiziDerStarted)
        {
            ZudiziDer::InitializeZudiziDer();
            s_ZudiziDerStarted = true;
        }
        // Without a device this returns with no default, and the next call tries again.
        if (s_DefaultRuntimeShader != nullptr || GetGfxDevicePtr() == nullptr)
            return;
        std::unique_ptr<ZudiziDer::ParserShader> parsed;
        ShaderErrors errors;
        s_DefaultRuntimeShader = ZudiziDer::ParseShader(kDefaultShaderSource, sizeof(kDefaultShaderSource) - 1, parsed,
                                                        errors, GetGfxDevice().GetRenderer());
        if (HasShaderErrors(errors) || s_DefaultRuntimeShader == nullptr)
            ErrorStringAt("Default Shader has errors! Something is wrong.", "Runtime/Shaders/Shader", 535);
        if (s_DefaultRuntimeShader != nullptr)
        {
            s_DefaultRuntimeShader->BuildPrograms();
            s_DefaultRuntimeShader->ComputeActiveSubShaders();
        }
    }

    // The shader language's look-up by name: the shader, parsed now when it was not yet, and its runtime
    // shader unless its parse left it on the default one.
    ZudiziDer::IntShader* FindShaderByName(const std::string& name, int& instanceID)
    {
        Shader* shader = s_NameLookup != nullptr ? s_NameLookup(name) : nullptr;
        if (shader == nullptr)
            return nullptr;
        instanceID = shader->GetInstanceID();
        // Parse marks a shader as parsed before it reads the text, so shaders that name each other
        // do not recurse without end: if A looks up B and B looks up A, A counts as parsed, has no
        // runtime shader yet, and the answer is null.
        if (!shader->WasParsed())
        {
            // This may run in the middle of another shader's parse, whose name has to be current
            // again afterwards.
            const std::string current = ZudiziDer::GetCurrentShaderName();
            shader->Parse(shader->GetScript());
            shader->ComputeShadowPasses();
            ZudiziDer::SetCurrentShaderName(current);
        }
        ZudiziDer::IntShader& runtime = shader->GetRuntimeShader();
        return &runtime != s_DefaultRuntimeShader ? &runtime : nullptr;
    }

    std::vector<Shader*> LoadedShaders()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPointers(kShaderClassID, &objects, true);
        std::vector<Shader*> shaders;
        for (Object* object : objects)
            shaders.push_back(static_cast<Shader*>(object));
        return shaders;
    }
}

IMPLEMENT_CLASS(Shader)
IMPLEMENT_OBJECT_SERIALIZE(Shader)

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A reference walk sees the shaders this one draws with, so asset collection keeps them with it;
    // the file stores none of them.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // Both references are locals built for the walk, so ids it rewrites do not reach the
        // runtime shader.
        std::vector<PPtr<Shader>> dependencies;
        PPtr<Shader> fallback;
        if (m_Shader != nullptr)
        {
            for (const int instanceID : m_Shader->referencedShaders)
                dependencies.push_back(PPtr<Shader>(instanceID));
            if (!m_Shader->fallbackName.empty() && s_NameLookup != nullptr)
                fallback = s_NameLookup(m_Shader->fallbackName);
        }
        transfer.Transfer(dependencies, "usedScriptsPPtrHack");
        transfer.Transfer(fallback, "m_Fallback");
    }
}

void Shader::InitializeClass() { ZudiziDer::SetShaderFinder(&FindShaderByName); }

void Shader::CleanupClass()
{
    ZudiziDer::SetShaderFinder(nullptr);
    CleanupShaders();
}

void Shader::CleanupShaders()
{
    // The default shader object points at the runtime shader deleted next, so it lets go first.
    if (s_DefaultShader != nullptr)
        s_DefaultShader->m_Shader = nullptr;
    delete s_DefaultRuntimeShader;
    s_DefaultRuntimeShader = nullptr;
    if (s_ZudiziDerStarted)
        ZudiziDer::CleanupZudiziDer();
    s_ZudiziDerStarted = false;
}

Shader::Shader(MemoryLabel memoryLabel, ObjectCreationMode mode) : TextAsset(memoryLabel, mode)
{
    StartShaderLanguage();
    m_Shader = s_DefaultRuntimeShader;
    // This would recompute the active subshaders of the default that all shaders share. A shader
    // made on another thread gets its passes after its first parse instead.
    if (mode != kCreateObjectFromNonMainThread)
        ComputeShadowPasses();
}

Shader::~Shader()
{
    DropRuntimeShader();
    m_Users.clear();
    if (this == s_DefaultShader)
        s_DefaultShader = nullptr;
}

// Deletes the runtime shader only when it is this shader's own. The shadow passes point into it
// and are cleared along with it.
void Shader::DropRuntimeShader()
{
    if (m_Shader != s_DefaultRuntimeShader)
        delete m_Shader;
    m_Shader = nullptr;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
}

ZudiziDer::IntShader* Shader::GetDefaultRuntimeShader()
{
    StartShaderLanguage();
    return s_DefaultRuntimeShader;
}

int Shader::GetRenderQueue() const { return GetRuntimeShader().GetQueue(); }

// Tries the shader's own, then the default, then an empty one, so callers get a usable reference
// even while m_Shader is null.
ZudiziDer::IntShader& Shader::GetRuntimeShader() const
{
    if (m_Shader != nullptr)
        return *m_Shader;
    if (ZudiziDer::IntShader* fallback = GetDefaultRuntimeShader())
        return *fallback;
    // Without a device (the packer, a host without graphics) nothing draws: an empty shader stands in.
    static ZudiziDer::IntShader s_Empty;
    return s_Empty;
}

// Leaves m_Shader at a new runtime shader or at the default, which is itself null without a
// device. The shadow passes are null on return, so callers follow up with ComputeShadowPasses.
void Shader::Parse(const std::string& text)
{
    StartShaderLanguage();
    m_NeedsParsing = false;
    m_WasParsed = true;
    DropRuntimeShader();
    if (GetGfxDevicePtr() == nullptr)
    {
        m_Shader = s_DefaultRuntimeShader;
        return;
    }
    std::unique_ptr<ZudiziDer::ParserShader> parsed;
    ShaderErrors errors;
    ZudiziDer::IntShader* shader =
        ZudiziDer::ParseShader(text.data(), text.size(), parsed, errors, GetGfxDevice().GetRenderer());
    // The name is taken before the result is checked, so that a shader that fails can still be
    // named in the messages below.
    m_ShaderName = parsed != nullptr ? parsed->name : std::string();
    if (shader == nullptr)
    {
        PrintConsole("Unsupported: %s\n", m_ShaderName.c_str());
        m_Shader = s_DefaultRuntimeShader;
        return;
    }
    // Its subshaders are known to run here only once the driver has built their programs.
    shader->BuildPrograms();
    if (shader->GetSubShaderCount() == 0)
    {
        char message[256];
        std::snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ShaderName.c_str());
        ErrorStringAt(message, "Runtime/Shaders/Shader", 400, GetInstanceID());
        delete shader;
        m_Shader = s_DefaultRuntimeShader;
        return;
    }
    m_Shader = shader;
}

bool Shader::SetScript(const std::string& text)
{
    SetScriptDirect(text);
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    Parse(text);
    ComputeShadowPasses();
    return IsSupported();
}

bool Shader::IsSupported() const { return m_Shader != nullptr && m_Shader != s_DefaultRuntimeShader; }

void Shader::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    Parse(GetScript());
    ComputeShadowPasses();
    RefreshUsersQueue();
}

void Shader::AwakeAfterThreadedLoad()
{
    // A shader that already has its own runtime shader keeps it. Otherwise the pointer to the
    // default is dropped, not deleted, and null with m_NeedsParsing set marks the shader as
    // waiting for its parse.
    if (m_Shader != s_DefaultRuntimeShader)
        return;
    m_Shader = nullptr;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    m_NeedsParsing = true;
}

void Shader::ComputeShadowPasses()
{
    if (m_Shader == nullptr)
        return;
    m_Shader->ComputeActiveSubShaders();
    m_ShadowCasterPass = FindPassWithLightMode(ZudiziDer::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(ZudiziDer::kLightModeShadowCollector);
}

// The first match wins, subshader by subshader. The pass belongs to the runtime shader and is
// valid only as long as that is.
ZudiziDer::Pass* Shader::FindPassWithLightMode(int lightMode) const
{
    if (m_Shader == nullptr)
        return nullptr;
    for (int s = 0; s < m_Shader->GetSubShaderCount(); ++s)
    {
        const ZudiziDer::SubShader& subShader = m_Shader->GetSubShader(s);
        for (int p = 0; p < subShader.GetTotalPassCount(); ++p)
        {
            ZudiziDer::Pass& pass = subShader.GetPass(p);
            if (pass.GetLightMode() == lightMode)
                return &pass;
        }
    }
    return nullptr;
}

// Gives the index of the first subshader whose tag has this value, or -1. A shader without its own
// runtime shader answers from the default.
int Shader::FindSubShaderWithTag(int tag, int value) const
{
    const ZudiziDer::IntShader& shader = GetRuntimeShader();
    for (int s = 0; s < shader.GetSubShaderCount(); ++s)
    {
        const ZudiziDer::TagMap& tags = shader.GetSubShader(s).tags;
        auto found = tags.find(tag);
        if (found != tags.end() && found->second == value)
            return s;
    }
    return -1;
}

ZudiziDer::PropertySheet* Shader::CreatePropertySheet() const { return GetRuntimeShader().CreatePropertySheet(); }

int Shader::GetMaximumLOD() const { return GetRuntimeShader().GetMaximumLOD(); }

void Shader::SetMaximumLOD(int lod)
{
    if (m_Shader == nullptr)
        return;
    m_Shader->SetMaximumLOD(lod);
    RefreshUsersQueue();
}

int Shader::GetGlobalMaximumLOD() { return ZudiziDer::GetGlobalMaximumShaderLOD(); }

void Shader::SetGlobalMaximumLOD(int lod)
{
    if (lod == ZudiziDer::GetGlobalMaximumShaderLOD())
        return;
    ZudiziDer::SetGlobalMaximumShaderLOD(lod);
    // The active subshaders are recomputed before the queue is read from them. Shaders without a
    // runtime shader are passed over, as they compute theirs after parsing.
    for (Shader* shader : LoadedShaders())
        if (shader->m_Shader != nullptr)
        {
            shader->m_Shader->ComputeActiveSubShaders();
            shader->RefreshUsersQueue();
        }
}

void Shader::RefreshUsersQueue()
{
    const int queue = GetRuntimeShader().GetQueue();
    for (ListNode<Material>& node : m_Users)
        node.GetData()->TakeShaderQueue(queue);
}

Shader* Shader::GetDefault()
{
    if (s_DefaultShader == nullptr)
    {
        s_DefaultShader = static_cast<Shader*>(Object::Produce(kShaderClassID));
        s_DefaultShader->Reset();
        // Plain assignment is enough: the constructor left either the shared default or null here,
        // and neither is this object's to delete.
        s_DefaultShader->m_Shader = GetDefaultRuntimeShader();
        s_DefaultShader->ComputeShadowPasses();
        s_DefaultShader->SetHideFlags(13);
    }
    return s_DefaultShader;
}

void Shader::SetNameLookup(NameLookup lookup) { s_NameLookup = lookup; }

void Shader::UnloadAllShaders()
{
    for (Shader* shader : LoadedShaders())
    {
        // Cached pass state is cleared while the runtime shader still exists, before the next step
        // deletes it.
        for (ListNode<Material>& node : shader->m_Users)
            node.GetData()->ClearCachedPassState();
        shader->DropRuntimeShader();
        // Clearing m_WasParsed lets a look-up by name parse the shader again on demand.
        shader->m_NeedsParsing = true;
        shader->m_WasParsed = false;
    }
}

void Shader::ReloadAllShaders()
{
    // All are unloaded before the first parse, so a look-up made during it finds no runtime shader
    // from before. The default shader is not parsed again; its m_Shader stays null and
    // GetRuntimeShader supplies the default.
    UnloadAllShaders();
    for (Shader* shader : LoadedShaders())
        if (shader != s_DefaultShader)
        {
            shader->Parse(shader->GetScript());
            shader->ComputeShadowPasses();
        }
}
