#pragma once

// The names of the shader values the graphics device keeps itself: vectors, matrices and
// textures, each numbered by its position in the device's fixed list. The device stores one
// value per number; this table only maps names to numbers and back.
enum BuiltinShaderParamKind
{
    kBuiltinVectorParam = 0,
    kBuiltinMatrixParam = 1,
    kBuiltinTexture = 2,
    kBuiltinParamKindCount = 3
};

// Builds the three tables (fixed order, then sorted by byte order for look-up). Called again, nothing happens.
void InitializeBuiltinShaderParamNames();
void CleanupBuiltinShaderParamNames();

// The number of a name (aliases included), or -1 when the kind has no such name.
// The tables are built on first use.
int FindBuiltinShaderParam(BuiltinShaderParamKind kind, const char* name);

// The name at a number of the fixed list (never an alias), or null outside the list.
const char* GetBuiltinShaderParamName(BuiltinShaderParamKind kind, int number);

// How many numbers the kind has: 96 vectors, 12 matrices, 14 textures.
int GetBuiltinShaderParamCount(BuiltinShaderParamKind kind);
