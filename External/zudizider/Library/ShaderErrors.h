#pragma once
#include <set>
#include <string>

// One message of scanning, parsing or converting a shader.
struct ShaderError
{
    std::string message;
    std::string file; // empty for the shader language's own messages
    int line; // -1 when not tied to a line
    bool warning;
    bool persistent; // survives ClearShaderErrors
};

struct ShaderErrorOrder
{
    bool operator()(const ShaderError& a, const ShaderError& b) const
    {
        if (a.line != b.line)
            return a.line < b.line;
        return a.message < b.message;
    }
};

// Ordered by line, then by message bytes; a second entry with the same line and message is dropped.
typedef std::set<ShaderError, ShaderErrorOrder> ShaderErrors;

void AddShaderError(ShaderErrors& errors, const std::string& message, int line, bool warning, bool persistent = false);
bool HasShaderErrors(const ShaderErrors& errors);
void ClearShaderErrors(ShaderErrors& errors);
