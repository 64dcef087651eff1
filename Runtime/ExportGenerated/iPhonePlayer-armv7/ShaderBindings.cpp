#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ShaderBindings.h"
#include "External/zudizider/Library/ParseShaderText.h"
#include "Runtime/Misc/ScriptMapper.h"

namespace
{
    // The renderer number of OpenGL ES 2.0 in the shader language: its sub-programs are the ones kept.
    const int kGLES20Renderer = 8;
}

Shader* FindShaderForScript(const std::string& name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

bool IsShaderSupported(Shader& shader)
{
    const std::string& text = shader.GetScript();
    ShaderErrors errors;
    return ZudiziDer::ParseShaderText(text.data(), text.size(), kGLES20Renderer, errors) != nullptr &&
           !HasShaderErrors(errors);
}
