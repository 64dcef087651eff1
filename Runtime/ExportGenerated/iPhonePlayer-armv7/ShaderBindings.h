#pragma once
#include <string>

class Shader;

// The natives of the managed Shader beyond plain forwards.

// The build's shader of that name, or of the current name an older built-in name stands for; null
// when there is none or the build has no shader map.
Shader* FindShaderForScript(const std::string& name);
// Whether the shader's text is accepted by the shader language for this device's renderer (OpenGL
// ES 2.0) without errors; a shader that is not would render as the error shader.
bool IsShaderSupported(Shader& shader);
