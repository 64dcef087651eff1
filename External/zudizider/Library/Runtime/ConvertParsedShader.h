#pragma once
#include "External/zudizider/Library/ParserRecords.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include <memory>
#include <string>

namespace ZudiziDer
{
    // Parses and converts shader text for the device's renderer number. The parsed shader comes back
    // through parsed whenever the parse made one. Null when the text has errors or nothing of it can run
    // here (then, unless the text says "Fallback Off", with the warning saying so). The device programs
    // are left for IntShader::BuildPrograms.
    IntShader* ParseShader(const char* text, size_t length, std::unique_ptr<ParserShader>& parsed, ShaderErrors& errors,
                           int renderer);

    IntShader* CreateIntShaderFromParsed(const ParserShader& parsed, ShaderErrors& errors);
    // Null when a use-pass of it finds nothing, or it holds more passes than a render key can count.
    SubShader* CreateSubShaderFromParsed(const ParserSubShader& parsed, std::vector<int>& referencedShaders,
                                         ShaderErrors& errors);
    Pass* CreatePassFromParsed(const ParserPass& parsed, ShaderErrors& errors,
                               std::vector<FastPropertyName>& usedProperties);
    Pass* CreateGrabPassFromParsed(const ParserGrabPass& parsed);
    void CreateShaderStateFromParsed(ShaderState& state, const ParserShaderState& parsed,
                                     std::vector<FastPropertyName>& usedProperties);
    void CreateChannelAssignsFromParsed(ChannelAssigns& channels, const ParserChannels& parsed);
    Program* CreateProgramFromParsed(const ParserProgram& parsed, ShaderErrors& errors);
    std::unique_ptr<SubProgram> CreateSubProgramFromParsed(const ParserSubProgram& parsed, ShaderErrors& errors);
    void InitTexEnvFromParsed(TexEnv& texEnv, const ParserTexEnv& parsed);

    // The most passes a subshader may hold: a render key keeps the pass in 8 bits.
    const int kMaxPassesPerSubShader = 255;

    // What the converter asks for a named shader (the shader assets install it): the runtime shader,
    // parsed on demand, and the instance identifier of its Shader; null when there is none.
    typedef IntShader* (*ShaderFinder)(const std::string& name, int& instanceID);
    void SetShaderFinder(ShaderFinder finder);
    // Null, as if not found, for a shader that is itself being converted, so that shaders naming each
    // other (fallback, dependency, use-pass) come to an end.
    IntShader* FindZudiziDerShader(const std::string& name, int& instanceID);
}
