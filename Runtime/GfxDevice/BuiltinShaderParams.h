#pragma once
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include <cstdint>

// The per-draw matrices a program can take from the device (computed before each draw, never
// property values) and the values the device keeps for the built-in vectors and extra matrices.

enum BuiltinMatrixIndex
{
    kShaderMatMVP = 0,
    kShaderMatModelView,
    kShaderMatWorld,
    kShaderMatProj,
    kShaderMatInvWorld,
    kShaderMatTransMV,
    kShaderMatInvTransMV,
    kShaderMatTexture0,
    kShaderMatNormalMatrix = kShaderMatTexture0 + 8,
    kShaderMatCount
};

// Indices of the built-in vectors the device writes itself.
enum BuiltinVectorIndex
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 4,
    kShaderVecLightSpotDirection0 = 8,
    kShaderVecLightAtten0 = 12,
    kShaderVecLightModelAmbient = 16,
    kShaderVecScale = 40,
    kShaderVecFFColor = 79,
    kShaderVecTextureEnvColor0 = 80,
    kShaderVecFrontMatEmission = 88,
    kShaderVecFrontMatAmbient,
    kShaderVecFrontMatDiffuse,
    kShaderVecFrontMatSpecular,
    kShaderVecFrontMatShininess,
    kShaderVecAlphaTestRef,
    kShaderVecFogColor,
    kShaderVecFogParams,
    kShaderVecCount
};

enum
{
    kShaderExtraMatCount = 12
};

// Where a program takes each per-draw matrix: location -1 when it does not use it.
struct BuiltinMatrixBinding
{
    int32_t location = -1;
    int16_t rows = 0;
    int16_t columns = 0;
};

struct BuiltinMatrixBindings
{
    BuiltinMatrixBinding matrices[kShaderMatCount];
};

// The index of a per-draw matrix name, or -1.
int FindBuiltinMatrix(const char* name);
const char* GetBuiltinMatrixName(int index);

// Stores the binding when name is a per-draw matrix; false otherwise.
bool SetBuiltinMatrixBinding(BuiltinMatrixBindings& table, const char* name, int32_t location, int16_t rows,
                             int16_t columns);

struct BuiltinShaderParamValues
{
    BuiltinShaderParamValues();

    float* GetVector(int index) { return vectors[index]; }
    const float* GetVector(int index) const { return vectors[index]; }
    void SetVector(int index, float x, float y, float z, float w);
    void SetVector(int index, const float value[4]) { SetVector(index, value[0], value[1], value[2], value[3]); }
    const float* GetExtraMatrix(int index) const { return extraMatrices[index]; }
    void SetExtraMatrix(int index, const float m[16]);

    float vectors[kShaderVecCount][4];
    float extraMatrices[kShaderExtraMatCount][16];
};
