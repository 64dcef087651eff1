/*
 * Carries script calls to shaders, materials and property blocks. Global properties go into one
 * shared property sheet, new materials are joined to the managed object under construction, and a
 * property block hangs off a pointer field of its managed object. Setting a material pass also
 * records its shader and channels in a slot shared by this code, from which later script draws
 * read the channels back. String names are turned into handles on the way in, whereas property
 * block calls receive the handle's number directly.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ShaderBindings.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <mono/metadata/object.h>

namespace
{
    // Script materials outlive level loads.
    const int kScriptMaterialHideFlags = kHideFlagsDontSave;

    // The native pointer is written through this field but read back with GetManagedRecordPointer,
    // so both have to reach the same field of the managed class.
    MonoClassField* BlockField(MonoObject* managed)
    {
        return mono_class_get_field_from_name(mono_object_get_class(managed), "m_Ptr");
    }

    MaterialPropertyBlock* BlockOf(MonoObject* managed)
    {
        return static_cast<MaterialPropertyBlock*>(GetManagedRecordPointer(managed));
    }

    // Rebuilds a handle from its number without a string lookup, so nameID has to come from an
    // earlier name-to-handle conversion.
    ZudiziDer::FastPropertyName Handle(int nameID)
    {
        ZudiziDer::FastPropertyName name;
        name.index = nameID;
        return name;
    }

    // The last pass a script set up: the shader it came from and the channels it binds.
    struct ScriptPassSlot
    {
        // Held as a PPtr and not as a raw address, so a destroyed shader resolves to null and the
        // slot can tell that its channels are out of date.
        PPtr<Shader> shader;
        ChannelAssigns channels;
    };
    ScriptPassSlot g_ScriptPass;

    ZudiziDer::PropertySheet& GlobalProperties()
    {
        // Requested on each access, because a script may set a global before anything else has
        // prepared the sheet; the pointer is read only afterwards.
        ZudiziDer::InitializeZudiziDer();
        return *ZudiziDer::g_GlobalProperties;
    }
}

Shader* FindShaderForScript(const std::string& name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

ZudiziDer::FastPropertyName ScriptPropertyName(const std::string& name)
{
    ZudiziDer::FastPropertyName handle;
    if (!name.empty())
        handle.Init(name.c_str());
    return handle;
}

void SetGlobalColorForScript(const std::string& name, const ColorRGBAf& color)
{
    // A colour is kept as a plain vector in the order r, g, b, a: orange with full alpha goes in
    // as 1, 0.5, 0, 1.
    GlobalProperties().SetVector(ScriptPropertyName(name), { color.r, color.g, color.b, color.a });
}

void SetGlobalFloatForScript(const std::string& name, float value)
{
    GlobalProperties().SetFloat(ScriptPropertyName(name), value);
}

void SetGlobalMatrixForScript(const std::string& name, const Matrix4x4f& matrix)
{
    GlobalProperties().SetMatrix(ScriptPropertyName(name), matrix);
}

void SetGlobalTextureForScript(const std::string& name, Texture& texture)
{
    const ZudiziDer::TexEnvTexture described = DescribeTextureForShaders(texture);
    GlobalProperties().SetTexture(ScriptPropertyName(name), &described);
}

void SetGlobalTexGenModeForScript(const std::string& name, int mode)
{
    if (ZudiziDer::TexEnv* texEnv = GlobalProperties().GetTexEnv(ScriptPropertyName(name)))
        texEnv->SetTexGen(mode);
}

void SetGlobalTextureMatrixNameForScript(const std::string& name, const std::string& matrixName)
{
    // Both strings are property names: the first finds the texture entry and the second names the
    // matrix property which that entry will refer to. The texture therefore has to be set before
    // its matrix name.
    if (ZudiziDer::TexEnv* texEnv = GlobalProperties().GetTexEnv(ScriptPropertyName(name)))
        texEnv->SetMatrixName(ScriptPropertyName(matrixName));
}

void CreateMaterialFromTextForScript(MonoObject* managed, const std::string& contents)
{
    BindManagedWrapper(managed, *Material::CreateMaterialFromSource(contents, kScriptMaterialHideFlags));
}

void CreateMaterialWithShaderForScript(MonoObject* managed, Shader& shader)
{
    BindManagedWrapper(managed, *Material::CreateMaterial(shader, kScriptMaterialHideFlags));
}

void CreateMaterialCopyForScript(MonoObject* managed, Material& source)
{
    BindManagedWrapper(managed, *Material::CreateMaterialCopy(source, kScriptMaterialHideFlags));
}

bool SetMaterialPassForScript(Material& material, int pass)
{
    const int passes = material.GetPassCount();
    // With 2 passes, 0 and 1 go on, while -1 and 2 are logged against the material's instance ID.
    if (pass < 0 || pass >= passes)
    {
        ErrorStringAt(
            FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass,
                         material.GetName().c_str(), passes),
            "Runtime/Shaders/Material", 0, material.GetInstanceID());
        return false;
    }
    // When the material can't set the pass up, the slot is left as it was and the pass recorded
    // before stays current.
    const ChannelAssigns* channels = material.SetPass(pass, 0);
    if (channels == nullptr)
        return false;
    // Shader and channels are recorded together, since the channels count only while the shader
    // they came from is alive. The channels are copied, so the slot doesn't depend on the pointer
    // SetPass returned.
    g_ScriptPass.shader = material.GetShader();
    g_ScriptPass.channels = *channels;
    return true;
}

const ChannelAssigns* GetScriptPassChannels()
{
    // The pointer leads into the shared slot, so the next pass that a script sets up overwrites
    // what it points to; read it at once and don't keep it.
    return static_cast<Shader*>(g_ScriptPass.shader) != nullptr ? &g_ScriptPass.channels : nullptr;
}

void CopyMaterialPropertiesForScript(Material& material, Material* source)
{
    if (source == nullptr)
    {
        ErrorStringAt("Trying to copy properties from null material.", "Runtime/Shaders/Material", 0,
                      material.GetInstanceID());
        return;
    }
    material.CopyPropertiesFromMaterial(*source);
}

void InitPropertyBlockForScript(MonoObject* managed)
{
    void* block = new MaterialPropertyBlock();
    // The field holds a raw pointer, which the runtime treats as a value, so the address of the
    // local variable is passed and not the block itself.
    mono_field_set_value(managed, BlockField(managed), &block);
}

void DestroyPropertyBlockForScript(MonoObject* managed)
{
    // Released and not deleted, because the block is reference counted and another holder may
    // still be using it.
    if (MaterialPropertyBlock* block = BlockOf(managed))
        block->Release();
    void* none = nullptr;
    mono_field_set_value(managed, BlockField(managed), &none);
}

void AddPropertyBlockFloatForScript(MonoObject* managed, int nameID, float value)
{
    // A managed block whose native one has been dropped gives null here, and the call does
    // nothing.
    if (MaterialPropertyBlock* block = BlockOf(managed))
        block->AddFloat(Handle(nameID), value);
}

void AddPropertyBlockValuesForScript(MonoObject* managed, int nameID, const float* values, int rows, int columns)
{
    // values has to hold rows times columns floats, so a 4 by 4 matrix needs 16 of them.
    if (MaterialPropertyBlock* block = BlockOf(managed))
        block->AddProperty(Handle(nameID), values, rows, columns, 1);
}

void ClearPropertyBlockForScript(MonoObject* managed)
{
    if (MaterialPropertyBlock* block = BlockOf(managed))
        block->Clear();
}

const MaterialPropertyBlock* PropertyBlockForScript(MonoObject* managed)
{
    // The managed object itself may be null here, unlike in the calls above, which read its field
    // straight away.
    return managed != nullptr ? BlockOf(managed) : nullptr;
}
