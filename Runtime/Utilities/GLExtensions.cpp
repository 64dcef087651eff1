#include "Runtime/Utilities/GLExtensions.h"
#include <GLES2/gl2.h>
#include <cstring>
#include <string>

bool HasWordInList(const char* list, const char* word)
{
    if (word == nullptr || word[0] == 0 || strchr(word, ' ') != nullptr || list == nullptr)
        return false;
    const size_t length = strlen(word);
    for (const char* found = strstr(list, word); found != nullptr; found = strstr(found + 1, word))
    {
        const bool starts = found == list || found[-1] == ' ';
        const bool ends = found[length] == 0 || found[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

namespace
{
    // A copy, not the driver's pointer: a test or a rebuilt surface may outlive the first context.
    std::string s_Extensions;
    bool s_Fetched = false;
}

void ReloadGLExtensions()
{
    const GLubyte* list = glGetString(GL_EXTENSIONS);
    s_Fetched = list != nullptr;
    s_Extensions = s_Fetched ? reinterpret_cast<const char*>(list) : "";
}

bool QueryGLExtension(const char* name)
{
    if (!s_Fetched)
        ReloadGLExtensions();
    return s_Fetched && HasWordInList(s_Extensions.c_str(), name);
}
