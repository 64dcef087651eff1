#pragma once
#include <set>
#include <string>

// The names a field had in older data, by (class name, current field name). Classes register them
// when they are initialised; a reader that matches fields by name accepts the old ones too. The
// registry is process-wide and lives until exit.
void RegisterFieldNameConversion(const char* className, const char* oldName, const char* newName);
// Null when the field never had another name.
const std::set<std::string>* GetFieldNameConversions(const std::string& className, const std::string& newName);
