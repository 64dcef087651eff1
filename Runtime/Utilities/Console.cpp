#include "Runtime/Utilities/Console.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

void PrintConsole(const char* format, ...)
{
    if (stdout == nullptr)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(stdout, format, args);
    va_end(args);
    fflush(stdout);
}

void PrintLinesToConsole(const char* text)
{
    const char* p = text;
    while (*p)
    {
        size_t length = strcspn(p, "\r\n");
        if (length > 0)
            PrintConsole("%s\n", std::string(p, length).c_str());
        p += length;
        while (*p == '\r' || *p == '\n')
            ++p;
    }
}
