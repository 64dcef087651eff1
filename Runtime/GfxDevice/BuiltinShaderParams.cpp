/*
 * Finds per-draw matrices by name, records where a program takes them, and stores the device's
 * built-in vectors and extra matrices. Names become BuiltinMatrixIndex values through a linear
 * search, and the same index selects the entry in a binding table.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include <cstring>

namespace
{
    // In the order of BuiltinMatrixIndex: the eight texture matrices fill 7 to 14, which puts
    // _glesNormalMatrix at 15.
    const char* const kShaderMatrixNames[kShaderMatCount] = {
        "glstate_matrix_mvp",
        "glstate_matrix_modelview0",
        "_Object2World",
        "glstate_matrix_projection",
        "_World2Object",
        "glstate_matrix_transpose_modelview0",
        "glstate_matrix_invtrans_modelview0",
        "glstate_matrix_texture0",
        "glstate_matrix_texture1",
        "glstate_matrix_texture2",
        "glstate_matrix_texture3",
        "glstate_matrix_texture4",
        "glstate_matrix_texture5",
        "glstate_matrix_texture6",
        "glstate_matrix_texture7",
        "_glesNormalMatrix",
    };
}

int FindBuiltinMatrix(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < kShaderMatCount; ++i)
        if (std::strcmp(kShaderMatrixNames[i], name) == 0)
            return i;
    return -1;
}

const char* GetBuiltinMatrixName(int index)
{
    return index >= 0 && index < kShaderMatCount ? kShaderMatrixNames[index] : nullptr;
}

bool SetBuiltinMatrixBinding(BuiltinMatrixBindings& table, const char* name, int32_t location, int16_t rows,
                             int16_t columns)
{
    const int index = FindBuiltinMatrix(name);
    // A null or unknown name ends here with the table unchanged; a known name overwrites its
    // earlier binding.
    if (index < 0)
        return false;
    table.matrices[index] = { location, rows, columns };
    return true;
}

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    std::memset(vectors, 0, sizeof(vectors));
    std::memset(extraMatrices, 0, sizeof(extraMatrices));
    // Light positions, vectors 4 to 7, start as (1, 0, 0, 0) instead of all zero.
    for (int i = 0; i < 4; ++i)
        vectors[kShaderVecLightPosition0 + i][0] = 1.0f;
}

void BuiltinShaderParamValues::SetVector(int index, float x, float y, float z, float w)
{
    // The index goes straight into the array, so it has to be from 0 to 95.
    float* v = vectors[index];
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}

void BuiltinShaderParamValues::SetExtraMatrix(int index, const float m[16])
{
    // The size comes from the destination row, 64 bytes; m is a pointer here, and its own sizeof
    // would be that of a pointer.
    std::memcpy(extraMatrices[index], m, sizeof(extraMatrices[index]));
}
