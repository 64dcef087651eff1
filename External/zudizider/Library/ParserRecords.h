#pragma once
#include "External/zudizider/Library/ShaderErrors.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a successful parse of a shader text leaves behind. Everything is owned by the ParserShader.
namespace ZudiziDer
{
    typedef std::map<int, int> ParserTagMap; // tag id → tag id

    // A number, or a property reference (value 0, the property's name handle).
    struct ParserValue
    {
        float value;
        int property; // -1 none
    };

    // Four channels, or a whole-colour property reference (channels then 0 and -1).
    struct ParserColor
    {
        ParserValue channel[4]; // red, green, blue, alpha
        int wholeProperty; // -1 none
    };

    inline ParserValue MakeParserValue(float value, int property = -1) { return ParserValue { value, property }; }
    inline ParserColor MakeParserColor(float r, float g, float b, float a)
    {
        return ParserColor { { { r, -1 }, { g, -1 }, { b, -1 }, { a, -1 } }, -1 };
    }
    inline ParserColor MakeParserColorProperty(int property)
    {
        return ParserColor { { { 0, -1 }, { 0, -1 }, { 0, -1 }, { 0, -1 } }, property };
    }

    enum ParserPropertyType
    {
        kParserPropColor = 0,
        kParserPropVector = 1,
        kParserPropFloat = 2,
        kParserPropRange = 3,
        kParserPropTexture = 4,
    };

    struct ParserTexEnv
    {
        std::string matrixName;
        std::string defaultTexture;
        int dimension = 5; // "any" until set
        int texGen = 0;
    };

    struct ParserProperty
    {
        std::string name;
        std::string description;
        int type = kParserPropColor;
        float values[4] = { 0, 0, 0, 0 };
        ParserTexEnv texture;
    };

    // Vertex channel bindings: source channel per target vertex component (0..28).
    struct ParserChannels
    {
        static const int kTargetCount = 29;

        int source[kTargetCount];
        uint32_t targetMask = 0;
        uint32_t sourceMask = 0;

        ParserChannels();
        // Records source → target. With check set, a pair that is not a valid binding is reported as
        // "Invalid channel binding (%d to %d)" at line 0 and dropped. Returns whether the pair was recorded.
        bool Bind(int sourceChannel, int target, bool check, ShaderErrors* errors);
        // Records every bound target of the other set, without validation.
        void Merge(const ParserChannels& other);
    };

    // The vertex data channel of a name (VERTEX 0, NORMAL 1, COLOR 2, TEXCOORD 3, TEXCOORD1 4, TANGENT 5),
    // compared in upper case; -1 for any other name.
    int GetVertexChannelByName(const std::string& name);

    struct ParserShaderState
    {
        std::string name; // upper case
        int zTest = 4;
        int alphaTest = 0;
        ParserValue alphaRef = { 0, -1 };
        ParserValue shininess = { 0, -1 };
        int cull = 2;
        bool zWrite = true;
        bool lighting = false;
        bool alphaToMask = false;
        int srcBlend = 1, dstBlend = 0, srcBlendAlpha = 1, dstBlendAlpha = 0;
        int blendOp = 0, blendOpAlpha = 0;
        int colorMask = 15;
        ParserColor color = MakeParserColor(0, 0, 0, 1);
        ParserColor diffuse = MakeParserColor(0, 0, 0, 1);
        ParserColor ambient = MakeParserColor(0, 0, 0, 1);
        ParserColor specular = MakeParserColor(0, 0, 0, 1);
        ParserColor emission = MakeParserColor(0, 0, 0, 1);
        bool separateSpecular = false;
        ParserValue fogStart = { 0, -1 };
        ParserValue fogEnd = { 0, -1 };
        ParserValue fogDensity = { 0, -1 };
        ParserColor fogColor = MakeParserColorProperty(-1);
        int fogMode = -1;
        float offsetFactor = 0, offsetUnits = 0;
        int colorMaterial = 0;
        ParserChannels channels;
        ParserTagMap tags;
        int lod = 0;
    };

    // The state a parse starts from: the defaults above with the fog values bound to the
    // device's fog properties.
    ParserShaderState MakeDefaultParserState();

    struct ParserTextureStage
    {
        int textureProperty = -1;
        int matrixProperty = -1;
        uint32_t colorCombiner = 0x01010000;
        uint32_t alphaCombiner = 0x01050004;
        ParserColor constantColor = MakeParserColor(0, 0, 0, 0);
        bool hasConstantColor = false;
    };

    struct ParserProgramParam
    {
        std::string name;
        int index;
        int extra; // component count, row count or texture dimension
    };

    struct ParserConstBuffer
    {
        std::string name;
        std::vector<ParserProgramParam> matrixParams;
        std::vector<ParserProgramParam> vectorParams;
        int size = 0;
    };

    struct ParserSubProgram
    {
        std::string programText;
        ParserChannels channels;
        uint32_t keywordMask[2] = { 0, 0 };
        std::vector<ParserProgramParam> vectorParams;
        std::vector<ParserProgramParam> matrixParams;
        std::vector<ParserProgramParam> textureParams;
        std::vector<ParserConstBuffer> constantBuffers;
        std::vector<std::pair<std::string, int>> bufferBindings;

        ParserSubProgram();
        // Clears the mask, then sets the bit of every name's keyword number below 64.
        void SetKeywords(const std::vector<std::string>& names);
        // Float, Vector and Matrix parameters go to the latest constant buffer while there is one.
        std::vector<ParserProgramParam>& VectorParamsTarget();
        std::vector<ParserProgramParam>& MatrixParamsTarget();
    };

    struct ParserProgram
    {
        std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
    };

    enum ParserPassType
    {
        kParserPassNormal = 0,
        kParserPassUse = 1,
        kParserPassGrab = 2,
    };

    struct ParserBasePass
    {
        explicit ParserBasePass(int t) : type(t) {}
        virtual ~ParserBasePass() = default;
        int type;
    };

    struct ParserPass : ParserBasePass
    {
        ParserPass() : ParserBasePass(kParserPassNormal) {}
        ParserShaderState state;
        std::vector<ParserTextureStage> textureStages;
        std::unique_ptr<ParserProgram> programs[3]; // 1 vertex, 2 fragment
    };

    struct ParserUsePass : ParserBasePass
    {
        ParserUsePass() : ParserBasePass(kParserPassUse) {}
        std::string name;
    };

    struct ParserGrabPass : ParserBasePass
    {
        ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
        std::string name; // upper case
        std::string textureName;
        ParserTagMap tags;
    };

    struct ParserSubShader
    {
        std::vector<std::unique_ptr<ParserBasePass>> passes;
        ParserTagMap tags;
        int lod = 0;
    };

    struct ParserShader
    {
        std::vector<ParserProperty> properties;
        std::vector<std::unique_ptr<ParserSubShader>> subShaders;
        std::string name;
        std::string fallbackName;
        std::vector<std::pair<std::string, std::string>> dependencies;
        bool fallbackOff = false;
    };

    // Whether a SubProgram's platform text names another renderer than the one parsed for.
    bool IsSubProgramForOtherRenderer(int renderer, const std::string& platform);

    // Adds to `tags` the pairs of `added` whose key it lacks (an existing key keeps its value).
    void MergeParserTags(ParserTagMap& tags, const ParserTagMap& added);

    // ASCII upper case.
    std::string ToUpperASCII(std::string text);

    // The integer part of a number, clamped to the 32-bit range.
    int TruncateToInt(float value);
}
