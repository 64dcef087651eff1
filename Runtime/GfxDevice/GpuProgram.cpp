/*
 * Collects the parameters a GPU program reads, finds them by name, and judges from a program
 * text's first characters whether a renderer takes it. Adding a value parameter marks the lists
 * dirty, and the next lookup sorts them and rebuilds the indexes, so adding and finding may be
 * mixed. The text functions work apart from this and keep no state.
 */
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Utilities/Console.h"
#include <algorithm>
#include <cstring>

GpuProgramParameters::GpuProgramParameters() {}

void GpuProgramParameters::AddVectorParam(int32_t index, int32_t dimension, const char* name)
{
    GpuProgramValueParameter param;
    param.name.Init(name);
    param.index = index;
    // One row marks a vector: PrepareValueParams picks the index by this field alone.
    param.rows = 1;
    param.columns = static_cast<uint8_t>(dimension);
    m_ValueParams.push_back(param);
    // A vector counts 16 whatever its dimension. With 64 for a listed matrix and 80 for a texture,
    // one of each gives 160.
    m_ValuesSize += 16;
    m_Status = kDirty;
}

void GpuProgramParameters::AddMatrixParam(int32_t index, const char* name, int32_t rows, int32_t columns)
{
    // A built-in matrix ends here: it is neither listed nor counted in the size, and
    // FindMatrixParam does not find it.
    if (SetBuiltinMatrixBinding(m_BuiltinMatrices, name, index, static_cast<int16_t>(rows),
                                static_cast<int16_t>(columns)))
        return;
    GpuProgramValueParameter param;
    param.name.Init(name);
    param.index = index;
    param.rows = static_cast<uint8_t>(rows);
    param.columns = static_cast<uint8_t>(columns);
    m_ValueParams.push_back(param);
    m_ValuesSize += 64;
    m_Status = kDirty;
}

void GpuProgramParameters::AddTextureParam(int32_t index, const char* name, int32_t dimension)
{
    GpuProgramTextureParameter param;
    param.name.Init(name);
    param.index = index;
    param.dimension = dimension;
    m_TextureParams.push_back(param);
    // Textures are in neither index, so the status need not turn dirty.
    m_ValuesSize += 80;
}

void GpuProgramParameters::PrepareValueParams()
{
    if (m_Status == kDirty)
    {
        // The sort comes first because the indexes store positions in the sorted list. If matrix a
        // sorts before vector b, the matrix index holds position 0 and the vector index position
        // 1.
        std::sort(m_ValueParams.begin(), m_ValueParams.end(),
                  [](const GpuProgramValueParameter& a, const GpuProgramValueParameter& b) { return a.name < b.name; });
        m_VectorIndex.clear();
        m_MatrixIndex.clear();
        for (size_t i = 0; i < m_ValueParams.size(); ++i)
        {
            const NameIndex entry = { m_ValueParams[i].name.index, static_cast<int32_t>(i) };
            (m_ValueParams[i].rows == 1 ? m_VectorIndex : m_MatrixIndex).push_back(entry);
        }
    }
    m_Status = kPrepared;
}

GpuProgramParameters& GpuProgramParameters::EnsurePrepared()
{
    if (m_Status == kDirty)
        PrepareValueParams();
    return *this;
}

const GpuProgramValueParameter* GpuProgramParameters::Find(const std::vector<NameIndex>& index,
                                                           ZudiziDer::FastPropertyName name)
{
    // The index parameter refers to a member, so the loop sees what is rebuilt here. The pointer
    // returned leads into m_ValueParams, and a later add or sort may invalidate it or change what
    // it points to.
    EnsurePrepared();
    for (const NameIndex& entry : index)
        if (entry.name == name.index)
            return &m_ValueParams[entry.position];
    return nullptr;
}

const GpuProgramValueParameter* GpuProgramParameters::FindVectorParam(ZudiziDer::FastPropertyName name)
{
    return Find(m_VectorIndex, name);
}

const GpuProgramValueParameter* GpuProgramParameters::FindMatrixParam(ZudiziDer::FastPropertyName name)
{
    return Find(m_MatrixIndex, name);
}

namespace
{
    bool StartsWith(const std::string& text, const char* prefix)
    {
        // A text shorter than the prefix compares as different, so an empty one matches none.
        return text.compare(0, std::strlen(prefix), prefix) == 0;
    }

    const char* const kDesktopPrefixes[] = { "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL" };
    const char* const kOtherPlatformPrefixes[] = { "vs_1_1",  "vs_2_0",     "vs_3_0",    "ps_2_0",  "ps_3_0",
                                                   "vs_360",  "ps_360",     "vs_dx11",   "ps_dx11", "agal_vs",
                                                   "agal_ps", "sce_vp_rsx", "sce_fp_rsx" };
}

GpuProgramTextKind ClassifyGpuProgramText(const std::string& text)
{
    for (const char* prefix : kDesktopPrefixes)
        if (StartsWith(text, prefix))
            return kProgramTextDesktop;
    if (StartsWith(text, "!!GLES"))
        return kProgramTextGLES;
    if (StartsWith(text, "!!ATIfs1.0"))
        return kProgramTextATIfs;
    for (const char* prefix : kOtherPlatformPrefixes)
        if (StartsWith(text, prefix))
            return kProgramTextOtherPlatform;
    return kProgramTextUnknown;
}

bool RendererTakesGLESPrograms(int32_t renderer) { return renderer == 8 || renderer == 10; }

bool IsGpuProgramTextSupported(int32_t renderer, const std::string& text)
{
    // Returns before the text is classified, so this renderer prints no retired message either.
    if (renderer == 4)
        return true;
    switch (ClassifyGpuProgramText(text))
    {
    case kProgramTextGLES: return RendererTakesGLESPrograms(renderer);
    case kProgramTextATIfs: PrintRetiredProgramMessage(); return false;
    // Unknown texts pass, "!!error" and empty ones included; AddUnrecognizedProgramError has the
    // messages for them.
    case kProgramTextUnknown: return true;
    default: return false;
    }
}

void PrintRetiredProgramMessage() { PrintConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n"); }

void AddUnrecognizedProgramError(const std::string& text, ShaderErrors& errors)
{
    // Only this exact text goes to the console and adds nothing to errors. Unrecognized texts are
    // quoted by their first ten characters: "hello world" gives "hello worl ...".
    if (text == "!!error")
        PrintConsole("Shader had programs with errors, disabling subshader\n");
    else if (text.empty())
        AddShaderError(errors, "Empty program string", -1, false);
    else
        AddShaderError(errors, "Unrecognized program string: " + text.substr(0, 10) + " ...", -1, false);
}
