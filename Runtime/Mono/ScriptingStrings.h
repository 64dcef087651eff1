#pragma once
#include <string>
#include <string_view>
#include <vector>

typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;

// Null gives empty text. Short ASCII strings are narrowed without touching the heap; anything else
// takes the runtime's UTF-8 conversion, so every text survives.
std::string MonoStringToCpp(MonoString* string);
// A new managed string in the current domain; null or invalid UTF-8 gives the empty string.
MonoString* MonoStringNew(const char* text);
MonoString* MonoStringNew(const std::string& text);
MonoString* MonoStringNew(const char* text, size_t length);
// Whether string holds exactly text, text being ASCII with no NUL; false for null and for other text,
// which MonoStringNew should make.
bool MonoStringEqualsAscii(MonoString* string, std::string_view text);
MonoArray* StringListToMonoArray(const std::vector<std::string>& strings);

int ManagedArrayLength(MonoArray* array);
int ManagedArrayLengthOrZero(MonoArray* array);
