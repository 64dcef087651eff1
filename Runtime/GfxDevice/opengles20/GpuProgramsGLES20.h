#pragma once
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include <cstdint>
#include <string>

// GLSL programs on OpenGL ES 2.0: a shader's own text (vertex and fragment in one, split by
// "#ifdef VERTEX" / "#ifdef FRAGMENT"), with fog variants patched in on demand, and the programs
// linked from generated fixed-function shaders. Attributes are bound by name to fixed locations.

enum
{
    kGLESFogVariantCount = 4,
    // Attribute locations of the vertex channels.
    kGLESAttribVertex = 0,
    kGLESAttribColor = 1,
    kGLESAttribNormal = 2,
    kGLESAttribTexCoord0 = 3,
    kGLESAttribCount = 11,
};

// What a program upload reads: the device's built-in values, its fog record and the drawing sheet
// (null: the global sheet alone).
struct GLESProgramInputs
{
    const BuiltinShaderParamValues& values;
    const GfxFogParams& fog;
    const ZudiziDer::PropertySheet* properties;
};

class GlslGpuProgramGLES20 : public GpuProgram
{
public:
    // The text after the "!!GLES" prefix, built on first need; an empty one leaves the program empty.
    explicit GlslGpuProgramGLES20(const std::string& source);
    ~GlslGpuProgramGLES20() override;
    void ApplyGpuProgram() override {}

    // Binds the variant for the fog mode and uploads its values; returns the variant (0 without a program).
    int ApplyGlslProgram(const GLESProgramInputs& inputs, int32_t& currentProgram);

    // The three below build the program first when it was not yet.
    GpuProgramParameters& GetParams(int variant)
    {
        Prepare();
        return m_Params[variant];
    }
    uint32_t GetProgram(int variant)
    {
        Prepare();
        return m_Programs[variant];
    }
    // Bit n set when the vertex text feeds attribute location n.
    uint32_t GetAttributeMask()
    {
        Prepare();
        return m_AttributeMask;
    }
    // Uploads the block's values to the variant's uniforms of the same names (after ApplyGlslProgram).
    void ApplyPropertyOverrides(int variant, const MaterialPropertyBlock& block);

protected:
    void Prepare() override;

private:
    bool Build(const std::string& source);
    int GetFogVariant(int fogMode, int32_t& currentProgram);
    bool BuildFogVariant(int variant, int32_t& currentProgram);
    void DeleteVariant(int variant);

    uint32_t m_Programs[kGLESFogVariantCount] = {};
    uint32_t m_VertexShaders[kGLESFogVariantCount] = {};
    uint32_t m_FragmentShaders[kGLESFogVariantCount] = {};
    int32_t m_FogColorLocation[kGLESFogVariantCount] = { -1, -1, -1, -1 };
    int32_t m_FogParamsLocation[kGLESFogVariantCount] = { -1, -1, -1, -1 };
    bool m_FogFailed[kGLESFogVariantCount] = {};
    GpuProgramParameters m_Params[kGLESFogVariantCount];
    std::string m_VertexSource;
    std::string m_FragmentSource;
    // The text until Prepare builds it.
    std::string m_PendingSource;
    uint32_t m_AttributeMask = 0;
};

// A linked program of generated fixed-function shaders; program 0 when linking failed.
struct FixedFunctionProgramGLES20
{
    ~FixedFunctionProgramGLES20();
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    uint32_t fragmentShader = 0;
    GpuProgramParameters params;
};

FixedFunctionProgramGLES20* MakeFixedFunctionProgram(uint32_t vertexShader, uint32_t fragmentShader,
                                                     int32_t& currentProgram);
void ApplyFixedFunctionProgram(FixedFunctionProgramGLES20& program, const GLESProgramInputs& inputs,
                               int32_t& currentProgram);

// Compiles text into shader; logs the info log with the text on failure.
bool CompileShader(uint32_t shader, const std::string& text);
// glUseProgram only when program is not the current one.
void UseProgram(int32_t& currentProgram, uint32_t program);

// The text between "#ifdef <name>" and its matching "#endif"; remainder gets the text around it.
std::string ExtractSection(const std::string& text, const char* name, std::string& remainder);

// Mesa's compiler wants "#version" and "#extension" lines before anything else: moves them to the
// front of text, ahead of prefix.
std::string PrefixShaderText(const std::string& prefix, const std::string& text);

// The values of a parameter list: built-in vectors and extra matrices from the device's values, the
// others resolved against the sheet.
void UploadValueParams(const GpuProgramParameters& params, const BuiltinShaderParamValues& values,
                       const ZudiziDer::PropertySheet* properties);
