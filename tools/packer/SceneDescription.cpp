#include "tools/packer/SceneDescription.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/packer/JsonChecks.h"
#include "tools/packer/TypeTreeJsonWriter.h"
#include <map>
#include <set>
#include <vector>

namespace
{
    // One type tree per class, from a freshly made object of it.
    class TypeTreeCache
    {
    public:
        const TypeTree* Get(int classID)
        {
            auto found = m_Trees.find(classID);
            if (found != m_Trees.end())
                return &found->second;
            Object* object = Object::Produce(classID);
            if (object == nullptr)
                return nullptr;
            object->Reset();
            TypeTree& tree = m_Trees[classID];
            GenerateTypeTree(*object, tree, kTransferFromFile);
            Object::DestroyAndUnregister(object);
            return &tree;
        }

    private:
        std::map<int, TypeTree> m_Trees;
    };

    bool ReadHeader(const nlohmann::json& object, size_t index, int32_t& id, int& classID, std::string& error)
    {
        const std::string where = "object " + std::to_string(index);
        if (!object.is_object() || !object.contains("id") || !object["id"].is_number_integer() ||
            !object.contains("class") || !object["class"].is_string())
        {
            error = where + ": needs an integer \"id\" and a \"class\" name";
            return false;
        }
        std::string unknown;
        if (FindUnknownKey(object, {"id", "class", "fields"}, unknown))
        {
            error = where + ": unknown key '" + unknown + "'";
            return false;
        }
        __int128 value;
        if (!JsonIntegerInRange(object["id"], 1, INT32_MAX, value))
        {
            error = where + ": the identifier " + object["id"].dump() + " is not a positive 32-bit number";
            return false;
        }
        id = int32_t(value);
        const std::string name = object["class"].get<std::string>();
        classID = Object::StringToClassID(name);
        const ClassInfo* info = Object::FindClassInfo(classID);
        if (info == nullptr || info->isAbstract)
        {
            error = where + ": '" + PrintableText(name) + "' is not a class that can be created";
            return false;
        }
        return true;
    }
}

bool ParseSceneDescription(const std::string& text, nlohmann::json& scene, std::string& error)
{
    const int kMaxNesting = 64;
    // The keys seen so far in each object open at the moment, innermost last.
    std::vector<std::set<std::string>> openObjects;
    struct Refusal
    {
    };
    auto check = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxNesting)
        {
            error = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
            throw Refusal();
        }
        if (event == Event::object_start)
            openObjects.emplace_back();
        else if (event == Event::object_end)
            openObjects.pop_back();
        else if (event == Event::key && !openObjects.back().insert(parsed.get<std::string>()).second)
        {
            error = "key '" + PrintableText(parsed.get<std::string>()) + "' appears twice in one object";
            throw Refusal();
        }
        return true;
    };
    try
    {
        scene = nlohmann::json::parse(text, check, false);
    }
    catch (const Refusal&)
    {
        return false;
    }
    if (scene.is_discarded())
    {
        error = "not valid JSON";
        return false;
    }
    return true;
}

bool PackSceneDescription(const nlohmann::json& scene, PackedFile& file, std::string& error)
{
    file = PackedFile();
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    {
        error = "the description needs an \"objects\" array";
        return false;
    }
    std::string unknown;
    if (FindUnknownKey(scene, {"externals", "objects"}, unknown))
    {
        error = "unknown key '" + unknown + "' in the description";
        return false;
    }
    if (scene.contains("externals"))
    {
        if (!scene["externals"].is_array())
        {
            error = "\"externals\" must be an array of path names";
            return false;
        }
        for (const nlohmann::json& path : scene["externals"])
        {
            if (!path.is_string())
            {
                error = "\"externals\" must be an array of path names";
                return false;
            }
            // The file stores path names as zero-terminated texts.
            if (path.get_ref<const std::string&>().find('\0') != std::string::npos)
            {
                error = "the external path name '" + PrintableText(path.get<std::string>()) + "' holds a zero byte";
                return false;
            }
            file.externals.push_back(path.get<std::string>());
        }
    }

    const nlohmann::json& objects = scene["objects"];
    std::map<int32_t, std::pair<int, const nlohmann::json*>> byIdentifier;
    std::set<int32_t> identifiers;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        int32_t id;
        int classID;
        if (!ReadHeader(objects[i], i, id, classID, error))
            return false;
        if (!identifiers.insert(id).second)
        {
            error = "object " + std::to_string(i) + ": identifier " + std::to_string(id) + " is used twice";
            return false;
        }
        byIdentifier[id] = {classID, &objects[i]};
    }

    TypeTreeCache trees;
    TypeTreeJsonWriter writer(identifiers, file.externals.size());
    for (const auto& [id, entry] : byIdentifier)
    {
        const TypeTree* tree = trees.Get(entry.first);
        PackedObject packed;
        packed.localIdentifier = id;
        packed.classID = int16_t(entry.first);
        const nlohmann::json* fields = entry.second->contains("fields") ? &(*entry.second)["fields"] : nullptr;
        std::string fieldError;
        if (tree == nullptr || !writer.Write(*tree, fields, packed.data, fieldError))
        {
            error = "object " + std::to_string(id) + " (" + Object::ClassIDToString(entry.first) + "): " +
                    (tree == nullptr ? std::string("the class could not be created") : fieldError);
            return false;
        }
        file.objects.push_back(std::move(packed));
    }
    return true;
}
