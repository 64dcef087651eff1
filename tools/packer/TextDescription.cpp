/*
 * Moves the source text of text assets and shaders from files into the scene description.
 * ExpandTextDescriptions visits the objects in order and stops at the first failure, while
 * ExpandText checks one object, reads its file and swaps the "text" key for the "m_Script" field.
 */
#include "tools/packer/TextDescription.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "tools/packer/FileContents.h"
#include <nlohmann/json.hpp>

namespace
{
    // Shader texts are a few kilobytes; this only bounds the read.
    constexpr size_t kMaxTextBytes = 16u << 20;

    bool ExpandText(nlohmann::json& object, const std::string& folder, std::string& error)
    {
        const nlohmann::json& text = object["text"];
        if (!text.is_string() || text.get<std::string>().empty())
        {
            error = "\"text\" needs a file path";
            return false;
        }
        // A missing or non-string class becomes -1, which the next test refuses before asking
        // about the class's ancestry.
        const int classID =
            object["class"].is_string() ? Object::StringToClassID(object["class"].get<std::string>()) : -1;
        if (classID < 0 || !Object::IsDerivedFromClassID(classID, kTextAssetClassID))
        {
            error = "\"text\" fills the source text of a TextAsset or a class derived from it";
            return false;
        }
        // Indexing creates the key as null when it is absent, so missing and null fields both
        // become an empty object.
        nlohmann::json& fields = object["fields"];
        if (fields.is_null())
            fields = nlohmann::json::object();
        if (!fields.is_object() || fields.contains("m_Script"))
        {
            error = "the field 'm_Script' comes from the \"text\" file";
            return false;
        }
        const std::string name = text.get<std::string>();
        // A path starting with a slash is used as it stands, without folder.
        const std::string path = name.starts_with("/") ? name : folder + "/" + name;
        std::string contents;
        if (!ReadFileContents(path, kMaxTextBytes, contents, error))
            return false;
        fields["m_Script"] = contents;
        // Dropped only after the read has succeeded; text refers to this value and may not be used
        // afterwards.
        object.erase("text");
        return true;
    }
}

bool ExpandTextDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true;
    nlohmann::json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("text") && !ExpandText(objects[i], folder, error))
        {
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}
