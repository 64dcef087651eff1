#pragma once
#include "External/zudizider/Library/FastPropertyName.h"
#include "External/zudizider/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include <cstdint>
#include <string>
#include <vector>

// A compiled program of a shader pass and the lists of the properties it reads. The device makes
// programs from their texts, building them on first need (its first draw, or when asked whether it is
// supported); a program whose build failed stays, marked not supported.

enum GpuProgramKind
{
    kGpuProgramUnknown = -1,
    kGpuProgramGLSL = 2,
};

class GpuProgram
{
public:
    virtual ~GpuProgram() {}
    virtual void ApplyGpuProgram() = 0;

    // Builds the program when it was not yet.
    bool IsSupported()
    {
        Prepare();
        return !m_NotSupported;
    }
    int32_t GetKind() const { return m_Kind; }

protected:
    // Builds the device's program and settles the "not supported" flag; later calls do nothing.
    virtual void Prepare() {}

    int32_t m_Kind = kGpuProgramUnknown;
    bool m_NotSupported = false;
};

struct GpuProgramValueParameter
{
    ZudiziDer::FastPropertyName name;
    int32_t index = -1;
    int32_t arraySize = 1;
    uint8_t rows = 1;
    uint8_t columns = 4;
};

struct GpuProgramTextureParameter
{
    ZudiziDer::FastPropertyName name;
    int32_t index = -1;
    int32_t dimension = 2;
};

class GpuProgramParameters
{
public:
    GpuProgramParameters();

    void AddVectorParam(int32_t index, int32_t dimension, const char* name);
    // A per-draw matrix name only fills the built-in binding.
    void AddMatrixParam(int32_t index, const char* name, int32_t rows, int32_t columns);
    void AddTextureParam(int32_t index, const char* name, int32_t dimension);

    // Sorts the value parameters by name and indexes vectors and matrices apart.
    void PrepareValueParams();
    GpuProgramParameters& EnsurePrepared();

    const GpuProgramValueParameter* FindVectorParam(ZudiziDer::FastPropertyName name);
    const GpuProgramValueParameter* FindMatrixParam(ZudiziDer::FastPropertyName name);

    const std::vector<GpuProgramValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<GpuProgramTextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const BuiltinMatrixBindings& GetBuiltinMatrixBindings() const { return m_BuiltinMatrices; }
    int32_t GetValuesSize() const { return m_ValuesSize; }
    bool IsPrepared() const { return m_Status == kPrepared; }

private:
    enum
    {
        kEmpty = 0,
        kDirty = 1,
        kPrepared = 2
    };
    struct NameIndex
    {
        int32_t name;
        int32_t position;
    };
    const GpuProgramValueParameter* Find(const std::vector<NameIndex>& index, ZudiziDer::FastPropertyName name);

    std::vector<GpuProgramValueParameter> m_ValueParams;
    std::vector<NameIndex> m_VectorIndex;
    std::vector<NameIndex> m_MatrixIndex;
    std::vector<GpuProgramTextureParameter> m_TextureParams;
    BuiltinMatrixBindings m_BuiltinMatrices;
    int32_t m_ValuesSize = 0;
    int32_t m_Status = kEmpty;
};

// Whether the program text is for the running device (by its prefix); console messages for
// retired kinds. Renderer kind 4 takes every text.
bool IsGpuProgramTextSupported(int32_t renderer, const std::string& text);

// What a program text is, by its leading characters.
enum GpuProgramTextKind
{
    kProgramTextDesktop,
    kProgramTextGLES,
    kProgramTextATIfs,
    kProgramTextOtherPlatform,
    kProgramTextUnknown,
};
GpuProgramTextKind ClassifyGpuProgramText(const std::string& text);

// The renderer kinds that build "!!GLES" texts.
bool RendererTakesGLESPrograms(int32_t renderer);

// The console message for a text of the retired fragment-program kind.
void PrintRetiredProgramMessage();

// The message a text that names no program kind adds (an empty text has its own).
void AddUnrecognizedProgramError(const std::string& text, ShaderErrors& errors);
