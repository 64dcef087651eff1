#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ShaderBindings.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    // Script materials outlive level loads.
    const int kScriptMaterialHideFlags = kHideFlagsDontSave;

    ZudiziDer::PropertySheet& GlobalProperties()
    {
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
    ZudiziDer::TexEnvTexture described;
    described.textureID = texture.GetTextureID();
    described.dimension = texture.GetDimension();
    described.uvScaleX = texture.GetUVScaleX();
    described.uvScaleY = texture.GetUVScaleY();
    described.mipBias = texture.GetSettings().m_MipBias;
    described.texelSizeX = texture.GetTexelSizeX();
    described.texelSizeY = texture.GetTexelSizeY();
    described.glWidth = texture.GetGLWidth();
    described.glHeight = texture.GetGLHeight();
    GlobalProperties().SetTexture(ScriptPropertyName(name), &described);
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
    if (pass < 0 || pass >= passes)
    {
        ErrorStringAt(
            FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass,
                         material.GetName().c_str(), passes),
            "Runtime/Shaders/Material", 0, material.GetInstanceID());
        return false;
    }
    return material.SetPass(pass, 0) != nullptr;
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
