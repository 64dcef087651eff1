#pragma once
#include <string>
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
MonoArray* StringListToMonoArray(const std::vector<std::string>& strings);

int ManagedArrayLength(MonoArray* array);
int ManagedArrayLengthOrZero(MonoArray* array);
