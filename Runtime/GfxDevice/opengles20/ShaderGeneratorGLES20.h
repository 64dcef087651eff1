#pragma once
#include <cstdint>
#include <string>

// The key of a generated fixed-function program: everything that changes the GLSL text. Keys
// compare field by field; the three orderings let the program cache, the vertex-shader cache and
// the fragment-shader cache share shaders between keys that differ only in the other stage.
struct FixedFunctionStateGLES20
{
    enum
    {
        kMaxStages = 8
    };

    FixedFunctionStateGLES20();

    uint32_t texUnitCombColor[kMaxStages];
    uint32_t texUnitCombAlpha[kMaxStages];
    bool texUnitCube[kMaxStages];
    int32_t texUnitGen[kMaxStages];
    int32_t texUnitCount;
    bool lightingEnabled;
    bool specularEnabled;
    bool onlyDirectionalLights;
    uint8_t lightCount;
    int8_t fogMode;
    // Compare function of the alpha test (less to greater-equal), 0 without one.
    int8_t alphaTest;
    bool useUniformInsteadOfVertexColor;
    bool useVertexColorAsAmbientAndDiffuse;
    bool useVertexColorAsEmission;
};

struct FullStateCompareGLES20
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};

struct VertexStateCompareGLES20
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};

struct FragmentStateCompareGLES20
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};

std::string GenerateVertexShaderSource(const FixedFunctionStateGLES20& state);
std::string GenerateFragmentShaderSource(const FixedFunctionStateGLES20& state);

// Packed combiner words: bits 0-1 second source, 2-7 second operand, 8-15 operation, 16-17 first
// source, 18-23 first operand, 24-31 scale. With bit 15 set the operation has three sources: bits
// 13-14 pick it, bits 8-9 are the third source and bits 10-12 its operand (always an alpha one).
enum CombinerSource
{
    kCombSrcPrevious = 0,
    kCombSrcTexture = 1,
    kCombSrcConstant = 2,
    kCombSrcPrimaryColor = 3,
};

enum CombinerOperand
{
    kCombOperandColor = 0,
    kCombOperandAlpha = 1,
    kCombOperandOneMinusColor = 2,
    kCombOperandOneMinusAlpha = 3,
};

enum CombinerOperation
{
    kCombReplace = 0,
    kCombModulate,
    kCombAdd,
    kCombAddSigned,
    kCombSubtract,
    kCombLerp,
    kCombDot3,
    kCombDot3RGBA,
    kCombMulAdd,
    kCombMulSub,
};

// A two-source combiner word.
uint32_t PackCombiner(int32_t operation, int32_t source1, int32_t operand1, int32_t source2, int32_t operand2,
                      int32_t scale);
// A three-source word: function 0 lerp, 1 multiply-add, 3 multiply-subtract.
uint32_t PackCombiner3(int32_t function, int32_t source1, int32_t operand1, int32_t source2, int32_t operand2,
                       int32_t source3, int32_t operand3, int32_t scale);
