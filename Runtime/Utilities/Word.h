#pragma once
#include <cstdarg>
#include <string>

// Formats into a 10,240-byte buffer: longer results are cut at 10,239 characters.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args);
