/*
 * Adds, queries and prunes the ordered message set; since insertion never replaces, a repeated
 * line and message keeps the first entry's warning and persistent flags.
 */
#include "External/zudizider/Library/ShaderErrors.h"

void AddShaderError(ShaderErrors& errors, const std::string& message, int line, bool warning, bool persistent)
{
    errors.insert(ShaderError { message, std::string(), line, warning, persistent });
}

bool HasShaderErrors(const ShaderErrors& errors)
{
    for (const ShaderError& e : errors)
        if (!e.warning)
            return true;
    return false;
}

void ClearShaderErrors(ShaderErrors& errors)
{
    for (auto it = errors.begin(); it != errors.end();)
        it = it->persistent ? std::next(it) : errors.erase(it);
}
