/*
 * Supplies the parse records with their rules: which vertex channel may feed which target, what
 * state a parse starts from, where program parameters are filed and which SubPrograms suit a
 * renderer. The functions keep no state of their own; the fog handles of the default state come
 * from the process-wide name registry.
 */
#include "External/zudizider/Library/ParserRecords.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/Word.h"
#include <climits>
#include <cmath>

namespace ZudiziDer
{
    namespace
    {
        // Vertex component numbers of bind targets.
        enum
        {
            kTargetVertex = 1,
            kTargetColor = 2,
            kTargetNormal = 3,
            kTargetTexCoord = 4,
            kTargetTexCoord7 = 12,
            kTargetAttr0 = 13,
            kTargetAttr15 = 28,
        };
        enum
        {
            kSourceVertex = 0,
            kSourceNormal = 1,
            kSourceColor = 2,
            kSourceTexCoord0 = 3,
            kSourceTexCoord1 = 4,
            kSourceTangent = 5,
        };

        // The targets from 13 to 28 take any source. Below them a position, normal or colour feeds
        // just its own target, while both texture coordinate sets and the tangent may go to any of
        // 4 to 12: source 5 to target 7 is valid, source 1 to target 4 is not.
        bool IsValidBinding(int source, int target)
        {
            if (target >= kTargetAttr0 && target <= kTargetAttr15)
                return true;
            switch (source)
            {
            case kSourceVertex: return target == kTargetVertex;
            case kSourceNormal: return target == kTargetNormal;
            case kSourceColor: return target == kTargetColor;
            case kSourceTexCoord0:
            case kSourceTexCoord1:
            case kSourceTangent: return target >= kTargetTexCoord && target <= kTargetTexCoord7;
            default: return false;
            }
        }
    }

    ParserChannels::ParserChannels()
    {
        for (int& s : source)
            s = -1;
    }

    bool ParserChannels::Bind(int sourceChannel, int target, bool check, ShaderErrors* errors)
    {
        if (check && !IsValidBinding(sourceChannel, target))
        {
            if (errors)
                AddShaderError(*errors, FormatString("Invalid channel binding (%d to %d)", sourceChannel, target), 0,
                               false);
            return false;
        }
        // Targets come from the scanner's component names; anything else would index past the table.
        if (target < 0 || target >= kTargetCount)
            return false;
        source[target] = sourceChannel;
        targetMask |= 1u << target;
        // A shift by a negative count or by 32 and more is undefined, so such a source is recorded
        // in the table but gets no mask bit.
        if (sourceChannel >= 0 && sourceChannel < 32)
            sourceMask |= 1u << sourceChannel;
        return true;
    }

    void ParserChannels::Merge(const ParserChannels& other)
    {
        // Targets unbound in the other set (-1) are skipped and keep their binding here; a target
        // bound in both takes the other's source.
        for (int target = 0; target < kTargetCount; ++target)
            if (other.source[target] != -1)
                Bind(other.source[target], target, false, nullptr);
    }

    int GetVertexChannelByName(const std::string& name)
    {
        // The position in this list is the channel number, so the order must match the kSource
        // constants.
        static const char* const kNames[] = { "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" };
        std::string upper = ToUpperASCII(name);
        for (int i = 0; i < 6; ++i)
            if (upper == kNames[i])
                return i;
        return -1;
    }

    ParserShaderState MakeDefaultParserState()
    {
        ParserShaderState state;
        state.fogColor.wholeProperty = GetPropertyNameIndex("ziruz_FogColor");
        state.fogStart.property = GetPropertyNameIndex("ziruz_FogStart");
        state.fogEnd.property = GetPropertyNameIndex("ziruz_FogEnd");
        state.fogDensity.property = GetPropertyNameIndex("ziruz_FogDensity");
        return state;
    }

    ParserSubProgram::ParserSubProgram()
    {
        vectorParams.reserve(8);
        matrixParams.reserve(4);
        textureParams.reserve(4);
    }

    void ParserSubProgram::SetKeywords(const std::vector<std::string>& names)
    {
        keywordMask[0] = keywordMask[1] = 0;
        for (const std::string& name : names)
        {
            int index = GetShaderKeywordIndex(name);
            // Two words of 32 bits: keyword 37 sets bit 5 of word 1. Numbers outside the mask are
            // left out without a message.
            if (index >= 0 && index < kShaderKeywordCount)
                keywordMask[index >> 5] |= 1u << (index & 31);
        }
    }

    std::vector<ParserProgramParam>& ParserSubProgram::VectorParamsTarget()
    {
        // The reference points into the last buffer, so it must not be kept across the adding of
        // another one, which may move the buffers.
        return constantBuffers.empty() ? vectorParams : constantBuffers.back().vectorParams;
    }

    std::vector<ParserProgramParam>& ParserSubProgram::MatrixParamsTarget()
    {
        return constantBuffers.empty() ? matrixParams : constantBuffers.back().matrixParams;
    }

    // The test is a substring search. The trailing space in "gles " matters: without it renderer 8
    // would also accept "glesdesktop ". Renderer 5 rejects every platform, and a number not listed
    // rejects none.
    bool IsSubProgramForOtherRenderer(int renderer, const std::string& platform)
    {
        const char* name = nullptr;
        switch (renderer)
        {
        case 0: name = "opengl"; break;
        case 1: name = "d3d9"; break;
        case 2: name = "d3d11"; break;
        case 3: name = "ps3"; break;
        case 5: return true;
        case 6: name = "xbox360"; break;
        case 8: name = "gles "; break;
        case 9: name = "flash"; break;
        case 10: name = "glesdesktop "; break;
        default: return false;
        }
        return platform.find(name) == std::string::npos;
    }

    void MergeParserTags(ParserTagMap& tags, const ParserTagMap& added)
    {
        for (const auto& pair : added)
            tags.insert(pair);
    }

    std::string ToUpperASCII(std::string text)
    {
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return text;
    }

    int TruncateToInt(float value)
    {
        if (std::isnan(value))
            return 0;
        // Converting a float outside the int range is undefined, hence the clamps first. The bound
        // is 2^31 because INT_MAX itself has no exact float value.
        if (value >= 2147483648.0f)
            return INT_MAX;
        if (value <= -2147483648.0f)
            return INT_MIN;
        return static_cast<int>(value);
    }
}
