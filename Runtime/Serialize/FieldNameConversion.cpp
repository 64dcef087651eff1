/*
 * Keeps one map from class name and current field name to the set of older names; registering adds
 * to a set, and looking up never creates an entry.
 */
#include "Runtime/Serialize/FieldNameConversion.h"
#include <map>
#include <utility>

namespace
{
    typedef std::map<std::pair<std::string, std::string>, std::set<std::string>> ConversionMap;

    ConversionMap& Conversions()
    {
        // Built on the first call, so registration works even from another file's static
        // initialiser.
        static ConversionMap conversions;
        return conversions;
    }
}

void RegisterFieldNameConversion(const char* className, const char* oldName, const char* newName)
{
    Conversions()[{ className, newName }].insert(oldName);
}

const std::set<std::string>* GetFieldNameConversions(const std::string& className, const std::string& newName)
{
    const ConversionMap& conversions = Conversions();
    ConversionMap::const_iterator found = conversions.find({ className, newName });
    return found != conversions.end() ? &found->second : nullptr;
}
