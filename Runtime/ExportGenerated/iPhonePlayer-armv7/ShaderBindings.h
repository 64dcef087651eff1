#pragma once
#include "External/zudizider/Library/FastPropertyName.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include <string>

class ChannelAssigns;
class Material;
class MaterialPropertyBlock;
class Shader;
class Texture;
typedef struct _MonoObject MonoObject;

// The natives of the managed Shader and Material beyond plain forwards.

// The build's shader of that name, or of the current name an older built-in name stands for; null
// when there is none or the build has no shader map.
Shader* FindShaderForScript(const std::string& name);

// The handle of a script's property name; an empty name (a null one arrives so) has none.
ZudiziDer::FastPropertyName ScriptPropertyName(const std::string& name);

void SetGlobalColorForScript(const std::string& name, const ColorRGBAf& color);
void SetGlobalFloatForScript(const std::string& name, float value);
void SetGlobalMatrixForScript(const std::string& name, const Matrix4x4f& matrix);
void SetGlobalTextureForScript(const std::string& name, Texture& texture);
// The coordinate generation, or the matrix property that places it, of a global texture; nothing
// for a name no global texture was set under.
void SetGlobalTexGenModeForScript(const std::string& name, int mode);
void SetGlobalTextureMatrixNameForScript(const std::string& name, const std::string& matrixName);

// The script constructors: a new material bound to the managed one.
void CreateMaterialFromTextForScript(MonoObject* managed, const std::string& contents);
void CreateMaterialWithShaderForScript(MonoObject* managed, Shader& shader);
void CreateMaterialCopyForScript(MonoObject* managed, Material& source);

// A pass of the first subshader; false with the error for one the shader lacks. A pass set up is
// remembered for the script draws that follow (Graphics.DrawMeshNow).
bool SetMaterialPassForScript(Material& material, int pass);
// The channels of the last pass a script set up, or null when there was none or its shader is gone.
const ChannelAssigns* GetScriptPassChannels();
// A null source logs and copies nothing.
void CopyMaterialPropertiesForScript(Material& material, Material* source);

// The managed block's native block, made with one reference and kept in its m_Ptr field; dropping
// it clears the field, so a second drop does nothing.
void InitPropertyBlockForScript(MonoObject* managed);
void DestroyPropertyBlockForScript(MonoObject* managed);
void AddPropertyBlockFloatForScript(MonoObject* managed, int nameID, float value);
void AddPropertyBlockValuesForScript(MonoObject* managed, int nameID, const float* values, int rows, int columns);
void ClearPropertyBlockForScript(MonoObject* managed);
// The managed block's native block; null for a null managed block.
const MaterialPropertyBlock* PropertyBlockForScript(MonoObject* managed);
