#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte strings throughout (UTF-8 where they hold text); case rules touch ASCII letters only.

// Formats into a 10,240-byte buffer: longer results are cut at 10,239 characters.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args);

std::string IntToString(int value);
std::string ConcatStrings(std::string_view a, std::string_view b);

inline char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }
inline char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

// The text with its ASCII letters lower-cased; other bytes as they are.
std::string ToLower(std::string_view text);

// Difference of the first differing lower-cased bytes, taken as signed characters; 0 when equal.
int StrICmp(const char* a, const char* b);
bool BeginsWith(std::string_view text, std::string_view prefix);

// Replaces every occurrence of from at or after start; the search resumes behind each insertion,
// so a replacement that contains from is not replaced again. An empty from does nothing.
void ReplaceString(std::string& text, std::string_view from, std::string_view to, size_t start = 0);
// Appends the non-empty runs between delimiters; empty runs are dropped.
void Split(std::vector<std::string>& pieces, const char* text, size_t length, char delimiter);

long StringToInt(const char* text);
// Sign, digits and an optional fraction; no exponent. consumed receives the characters used,
// sign and point included.
float SimpleStringToFloat(const char* text, int* consumed = nullptr);

// Packs an engine version text such as "3.5.7f6" (0x03578006) into a number that orders like
// the versions: development, alpha and beta builds of a release sort below its final build.
uint32_t ParseVersionNumber(std::string_view text);

// A URL without the user information of its authority ("user:password@"), which goes to user and
// password (empty when absent); an '@' in the path, query or fragment is not one.
std::string RemoveURLUserInfo(const std::string& url, std::string* user = nullptr, std::string* password = nullptr);
