#pragma once
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <fstream>
#include <map>
#include <sstream>

// A headless 2.0 device made the global one, the shader language's shared state, and a table of shader
// texts by name that the converter finds (parsing each on first asking) for fallbacks and use-passes.
class RuntimeShaderFixture : public GLES20DeviceFixture
{
protected:
    void SetUp() override
    {
        GLES20DeviceFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetGfxDevice(m_Device.get());
        ZudiziDer::InitializeZudiziDer();
        ZudiziDer::SetShaderFinder(&FindByName);
        g_ShaderKeywords.Reset();
        s_Active = this;
    }

    void TearDown() override
    {
        s_Active = nullptr;
        ZudiziDer::SetShaderFinder(nullptr);
        for (auto& [name, shader] : m_Parsed)
            delete shader;
        m_Parsed.clear();
        ZudiziDer::CleanupZudiziDer();
        SetGfxDevice(nullptr);
        GLES20DeviceFixture::TearDown();
    }

    // A text the converter may find by its shader name.
    void AddShaderText(const std::string& name, const std::string& text) { m_Texts[name] = text; }

    // Parses and converts; the programs are built and the active subshaders computed as a loaded
    // shader's are.
    ZudiziDer::IntShader* Parse(const std::string& text, ShaderErrors& errors)
    {
        std::unique_ptr<ZudiziDer::ParserShader> parsed;
        ZudiziDer::IntShader* shader =
            ZudiziDer::ParseShader(text.c_str(), text.size(), parsed, errors, kGfxRendererOpenGLES20);
        if (shader != nullptr)
        {
            shader->BuildPrograms();
            shader->ComputeActiveSubShaders();
        }
        return shader;
    }

    static std::string ReadBuiltinShader(const char* file)
    {
        std::ifstream in(std::string(ZIRUZ_BUILTIN_SHADERS_DIR) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::string Messages(const ShaderErrors& errors)
    {
        std::string text;
        for (const ShaderError& error : errors)
            text += (error.warning ? "warning: " : "error: ") + error.message + "\n";
        return text;
    }

    int m_Lookups = 0;

private:
    static ZudiziDer::IntShader* FindByName(const std::string& name, int& instanceID)
    {
        RuntimeShaderFixture& self = *s_Active;
        ++self.m_Lookups;
        auto parsed = self.m_Parsed.find(name);
        if (parsed != self.m_Parsed.end())
        {
            instanceID = parsed->second != nullptr ? 1000 + static_cast<int>(name.size()) : 0;
            return parsed->second;
        }
        auto text = self.m_Texts.find(name);
        if (text == self.m_Texts.end())
            return nullptr;
        ShaderErrors errors;
        ZudiziDer::IntShader* shader = self.Parse(text->second, errors);
        self.m_Parsed[name] = shader;
        instanceID = 1000 + static_cast<int>(name.size());
        return shader;
    }

    static inline RuntimeShaderFixture* s_Active = nullptr;
    std::map<std::string, std::string> m_Texts;
    std::map<std::string, ZudiziDer::IntShader*> m_Parsed;
};
