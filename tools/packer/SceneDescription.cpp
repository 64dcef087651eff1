/*
 * Reads a scene description and packs its objects into the contents of one serialized file.
 * ParseSceneDescription goes over the text twice, once to refuse what the JSON reader would accept
 * and once to build the value. PackSceneDescription then collects the external paths and every
 * object's identifier and class, and only after that packs the objects, either by a type tree from
 * TypeTreeCache or by the packer of a described class. The check for rings among transforms comes
 * last. Each step stops at the first fault and reports it through error.
 */
#include "tools/packer/SceneDescription.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/packer/ClipDescription.h"
#include "tools/packer/JsonChecks.h"
#include "tools/packer/LightProbesDescription.h"
#include "tools/packer/MeshDescription.h"
#include "tools/packer/NavMeshDescription.h"
#include "tools/packer/ScriptTypeTrees.h"
#include "tools/packer/TypeTreeJsonWriter.h"
#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{
    // Refuses a key given twice in one object and nesting past kMaxNesting, stopping at the first.
    class DescriptionTextCheck : public nlohmann::json_sax<nlohmann::json>
    {
    public:
        static constexpr size_t kMaxNesting = 64;

        // Stays empty when the text is not valid JSON, which is how ParseSceneDescription tells a
        // syntax error from a refusal made here.
        const std::string& Refusal() const { return m_Refusal; }

        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(size_t) override
        {
            m_OpenObjects.emplace_back();
            return Open();
        }
        bool key(string_t& name) override
        {
            // A key can arrive only while an object is open, so back() exists. Each object has its
            // own set, so the same key may appear again in a nested or a neighbouring object.
            if (m_OpenObjects.back().insert(name).second)
                return true;
            m_Refusal = "key '" + PrintableText(name) + "' appears twice in one object";
            return false;
        }
        bool end_object() override
        {
            m_OpenObjects.pop_back();
            --m_Depth;
            return true;
        }
        bool start_array(size_t) override { return Open(); }
        bool end_array() override
        {
            --m_Depth;
            return true;
        }
        bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception&) override
        {
            // Only the position is kept, since PlaceInText turns it into a line and column for the
            // message.
            m_ErrorPosition = position;
            return false;
        }
        // The byte count the reader had taken in when it met the error.
        size_t ErrorPosition() const { return m_ErrorPosition; }

    private:
        // Objects and arrays share one depth count: 64 open at once pass, and the 65th is refused
        // as it opens. Returning false from a handler ends the parse.
        bool Open()
        {
            if (++m_Depth <= kMaxNesting)
                return true;
            m_Refusal = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
            return false;
        }

        size_t m_Depth = 0;
        // The keys seen so far in each object open at the moment, innermost last.
        std::vector<std::set<std::string>> m_OpenObjects;
        std::string m_Refusal;
        size_t m_ErrorPosition = 0;
    };

    // "line L, column C" of the byte the reader stopped at, both counted from 1; a column counts bytes.
    std::string PlaceInText(const std::string& text, size_t position)
    {
        const size_t end = std::min(text.size(), position == 0 ? 0 : position - 1);
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < end; ++i)
            if (text[i] == '\n')
            {
                ++line;
                lineStart = i + 1;
            }
        return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
    }

    // One type tree per class or script, and the bytes of its fields, from a freshly made object of it.
    class TypeTreeCache
    {
    public:
        struct Entry
        {
            TypeTree tree;
            std::vector<uint8_t> defaults;
        };

        // Null when the class cannot be produced; that result is not stored, so the next call
        // tries again. The returned pointer stays good while the cache lives, because adding to a
        // std::map does not move its other entries.
        const Entry* Get(int classID)
        {
            auto found = m_Trees.find(classID);
            if (found != m_Trees.end())
                return &found->second;
            Object* object = Object::Produce(classID);
            if (object == nullptr)
                return nullptr;
            // The defaults are written from this object, so it must be in its default state first.
            // Tree and bytes come from the same object with the same transfer flag, which keeps
            // the bytes in step with the tree's fields.
            object->Reset();
            Entry& entry = m_Trees[classID];
            GenerateTypeTree(*object, entry.tree, kTransferFromFile);
            dynamic_array<uint8_t> bytes;
            WriteObjectToVector(*object, bytes, kTransferFromFile);
            entry.defaults.assign(bytes.begin(), bytes.end());
            Object::DestroyAndUnregister(object);
            return &entry;
        }

        // A script component's tree has the fields of its script's class, when the script runtime is
        // loaded and the component names a script described in the same file.
        const Entry* GetForScript(int32_t scriptID, const nlohmann::json& script, std::string& error)
        {
            auto found = m_ScriptTrees.find(scriptID);
            if (found != m_ScriptTrees.end())
                return &found->second;
            // Filled apart from the map and moved in only on success, so a script that fails
            // leaves no half-made entry for a later component to find.
            Entry entry;
            // Has to be a named value of the same type as the script's fields: the conditional
            // below then yields a reference to one or the other, without a copy.
            const nlohmann::json noFields = nlohmann::json::object();
            if (!GenerateScriptComponentTypeTree(script.contains("fields") ? script["fields"] : noFields, entry.tree,
                                                 entry.defaults, error))
                return nullptr;
            return &(m_ScriptTrees[scriptID] = std::move(entry));
        }

    private:
        std::map<int, Entry> m_Trees;
        std::map<int32_t, Entry> m_ScriptTrees;
    };

    // The script description a script component's "m_Script" names in this file, or null.
    const nlohmann::json* LocalScriptOf(const nlohmann::json* fields,
                                        const std::map<int32_t, std::pair<int, const nlohmann::json*>>& objects,
                                        int32_t& scriptID)
    {
        // Any test that fails here gives null, and the component is then packed with the plain
        // class tree from Get. Only an \"m_Script\" written as a bare integer is followed.
        if (!HasScriptAssemblies() || fields == nullptr || !fields->is_object() || !fields->contains("m_Script") ||
            !(*fields)["m_Script"].is_number_integer())
            return nullptr;
        auto found = objects.find((*fields)["m_Script"].get<int32_t>());
        if (found == objects.end() || found->second.first != kMonoScriptClassID)
            return nullptr;
        scriptID = found->first;
        return found->second.second;
    }

    // Checks one entry of \"objects\" without looking into its fields. Messages name the entry by
    // its index in the array, since its identifier may be the very thing at fault; id and classID
    // are to be used only after a true result.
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
        if (FindUnknownKey(object, { "id", "class", "fields", "mesh", "clip", "navmesh", "lightprobes" }, unknown))
        {
            error = where + ": unknown key '" + unknown + "'";
            return false;
        }
        __int128 value;
        // Identifiers start at 1 because LocalReference uses 0 for no reference. Reading into 128
        // bits lets a number too large for int32_t be refused before the cast could cut it down.
        if (!JsonIntegerInRange(object["id"], 1, INT32_MAX, value))
        {
            error = where + ": the identifier " + object["id"].dump() + " is not a positive 32-bit number";
            return false;
        }
        id = int32_t(value);
        const std::string name = object["class"].get<std::string>();
        classID = Object::StringToClassID(name);
        const ClassInfo* info = Object::FindClassInfo(classID);
        // Covers an unknown name as well as an abstract class, neither of which could give an
        // object to pack.
        if (info == nullptr || info->isAbstract)
        {
            error = where + ": '" + PrintableText(name) + "' is not a class that can be created";
            return false;
        }
        return true;
    }
}

namespace
{
    // A reference's local identifier; 0 for none and for one into another file.
    int32_t LocalReference(const nlohmann::json& reference)
    {
        const nlohmann::json* id = &reference;
        if (reference.is_object())
        {
            // Accepts a bare number or an object form: 5 and { \"file\": 0, \"id\": 5 } both give
            // 5, while { \"file\": 1, \"id\": 5 } gives 0, because a link into another file cannot
            // close a ring in this one.
            if ((reference.contains("file") && reference["file"] != 0) || !reference.contains("id"))
                return 0;
            id = &reference["id"];
        }
        __int128 value;
        return JsonIntegerInRange(*id, 1, INT32_MAX, value) ? int32_t(value) : 0;
    }

    // Refuses transforms that their fathers or their children lists lead back to: the engine would
    // walk such a hierarchy for ever. The references are already known to name transforms.
    bool CheckHierarchy(const std::map<int32_t, std::pair<int, const nlohmann::json*>>& objects, std::string& error)
    {
        std::map<int32_t, std::vector<int32_t>> above; // a transform → the ones its links put above it
        for (const auto& [id, entry] : objects)
        {
            if (!Object::IsDerivedFromClassID(entry.first, kTransformClassID) || !entry.second->contains("fields"))
                continue;
            const nlohmann::json& fields = (*entry.second)["fields"];
            if (!fields.is_object())
                continue;
            // A father link puts the father above this object, and a children entry puts this
            // object above the child. Both go into one map, so a ring made of one link of each
            // kind is found too. A pair linked from both sides is merely listed twice.
            if (fields.contains("m_Father"))
                if (const int32_t father = LocalReference(fields["m_Father"]))
                    above[id].push_back(father);
            if (fields.contains("m_Children") && fields["m_Children"].is_array())
                for (const nlohmann::json& child : fields["m_Children"])
                    if (const int32_t childID = LocalReference(child))
                        above[childID].push_back(id);
        }
        enum
        {
            kOnPath = 1,
            kDone = 2,
        };
        // An identifier not met yet reads as 0 here, neither on the path nor done.
        std::map<int32_t, int> state;
        for (const auto& start : above)
        {
            // Depth-first walk upwards with a stack of its own, so a deep hierarchy does not use
            // up the call stack. Each step holds a transform and the index of its next link to
            // follow. A start that an earlier walk finished passes quickly, as everything above it
            // is done.
            std::vector<std::pair<int32_t, size_t>> path = { { start.first, 0 } };
            while (!path.empty())
            {
                // These refer into the vector, so next++ is remembered for the return to this
                // step; neither may be used after the push_back or pop_back below.
                auto& [id, next] = path.back();
                state[id] = kOnPath;
                auto links = above.find(id);
                if (links == above.end() || next == links->second.size())
                {
                    // Everything above this transform has been followed without meeting a ring, so
                    // later walks can skip it.
                    state[id] = kDone;
                    path.pop_back();
                    continue;
                }
                const int32_t up = links->second[next++];
                if (state[up] == kDone)
                    continue;
                if (state[up] != kOnPath)
                {
                    path.push_back({ up, 0 });
                    continue;
                }
                // The walk may have entered the ring from outside, so only the path from up
                // onwards is printed. If 1 has father 2, 2 has father 3 and 3 has father 2, the
                // path is 1, 2, 3 and the text reads 2 -> 3 -> 2. A transform that is its own
                // father 5 gives 5 -> 5.
                std::string ring;
                bool inRing = false;
                for (const auto& step : path)
                {
                    inRing = inRing || step.first == up;
                    if (inRing)
                        ring += std::to_string(step.first) + " -> ";
                }
                error = "object " + std::to_string(up) + " (" + Object::ClassIDToString(objects.at(up).first) +
                        "): is its own ancestor (" + ring + std::to_string(up) + ")";
                return false;
            }
        }
        return true;
    }

    // Meshes and clips come from descriptions of their own rather than from fields.
    struct DescribedClass
    {
        const char* key;
        int classID;
        bool (*pack)(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error);
    };
    // A further described class needs its row here and its key in ReadHeader's list as well, or
    // the header check refuses the object first.
    const DescribedClass kDescribedClasses[] = {
        { "mesh", kMeshClassID, &PackMeshDescription },
        { "clip", kAnimationClipClassID, &PackClipDescription },
        { "navmesh", kNavMeshClassID, &PackNavMeshDescription },
        { "lightprobes", kLightProbesClassID, &PackLightProbesDescription },
    };

    // Null when the object is made from its fields.
    const DescribedClass* FindDescription(const nlohmann::json& object)
    {
        for (const DescribedClass& described : kDescribedClasses)
            if (object.contains(described.key))
                return &described;
        return nullptr;
    }

    // The key has to match the object's class exactly, and \"fields\" may not stand beside it, as
    // the description supplies all of the object's data.
    bool PackDescribedObject(const DescribedClass& described, int classID, const nlohmann::json& object,
                             std::vector<uint8_t>& out, std::string& error)
    {
        if (classID != described.classID || object.contains("fields"))
        {
            const std::string name = Object::ClassIDToString(described.classID);
            const char* article = std::string("AEIOU").find(name[0]) != std::string::npos ? "an " : "a ";
            error = std::string("\"") + described.key + "\" describes " + article + name +
                    " object, in place of its \"fields\"";
            return false;
        }
        return described.pack(object[described.key], out, error);
    }
}

bool ParseSceneDescription(const std::string& text, nlohmann::json& scene, std::string& error)
{
    // A first pass over the text checks what the reader lets pass; the reader's own check hooks would
    // search each array again at the end of every object in it.
    DescriptionTextCheck check;
    // Runs before the value is built because a parsed object keeps one value per key, so a
    // repeated key could no longer be seen afterwards.
    if (!nlohmann::json::sax_parse(text, &check))
    {
        error =
            check.Refusal().empty() ? "not valid JSON at " + PlaceInText(text, check.ErrorPosition()) : check.Refusal();
        return false;
    }
    // The text has just passed as valid JSON, so parsing with exceptions turned off is not
    // expected to yield a discarded value.
    scene = nlohmann::json::parse(text, nullptr, false);
    return true;
}

// Clears file at the start, but a failure later on leaves in it whatever was added before the
// fault, so the result counts only when true is returned.
bool PackSceneDescription(const nlohmann::json& scene, PackedFile& file, std::string& error)
{
    file = PackedFile();
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    {
        error = "the description needs an \"objects\" array";
        return false;
    }
    std::string unknown;
    if (FindUnknownKey(scene, { "externals", "objects" }, unknown))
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
    // All headers are read before anything is packed, so an object may refer to one that stands
    // later in the array. The pointers lead into scene, which must outlive both maps' use below.
    std::map<int32_t, std::pair<int, const nlohmann::json*>> byIdentifier;
    std::map<int32_t, int> classes;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        int32_t id;
        int classID;
        if (!ReadHeader(objects[i], i, id, classID, error))
            return false;
        // Tested before byIdentifier is set, where the assignment would silently replace the
        // earlier object.
        if (!classes.insert({ id, classID }).second)
        {
            error = "object " + std::to_string(i) + ": identifier " + std::to_string(id) + " is used twice";
            return false;
        }
        byIdentifier[id] = { classID, &objects[i] };
    }

    TypeTreeCache trees;
    // Made only now because it takes the finished class map and the number of externals.
    TypeTreeJsonWriter writer(classes, file.externals.size());
    // The map hands objects over by rising identifier, so entries listed as 7 and then 2 are
    // packed as 2 and then 7.
    for (const auto& [id, entry] : byIdentifier)
    {
        PackedObject packed;
        packed.localIdentifier = id;
        packed.classID = int16_t(entry.first);
        const nlohmann::json* fields = entry.second->contains("fields") ? &(*entry.second)["fields"] : nullptr;
        std::string fieldError;
        int32_t scriptID = 0;
        const nlohmann::json* script =
            entry.first == kMonoBehaviourClassID ? LocalScriptOf(fields, byIdentifier, scriptID) : nullptr;
        const TypeTreeCache::Entry* cached =
            script != nullptr ? trees.GetForScript(scriptID, *script, fieldError) : trees.Get(entry.first);
        const TypeTree* tree = cached != nullptr ? &cached->tree : nullptr;
        // Only the script path fills fieldError, so this catches a script whose tree failed. A
        // plain class without a tree goes on, because a described object does not need one;
        // otherwise the last branch below reports it.
        if (tree == nullptr && !fieldError.empty())
        {
            error = "object " + std::to_string(id) + " (MonoBehaviour): " + fieldError;
            return false;
        }
        if (const DescribedClass* described = FindDescription(*entry.second))
        {
            if (!PackDescribedObject(*described, entry.first, *entry.second, packed.data, error))
            {
                // The packer's own message is already in error and is kept behind the object's
                // identifier and class.
                error = "object " + std::to_string(id) + " (" + Object::ClassIDToString(entry.first) + "): " + error;
                return false;
            }
        }
        else if (tree == nullptr || !writer.Write(*tree, fields, &cached->defaults, packed.data, fieldError))
        {
            error = "object " + std::to_string(id) + " (" + Object::ClassIDToString(entry.first) +
                    "): " + (tree == nullptr ? std::string("the class could not be created") : fieldError);
            return false;
        }
        file.objects.push_back(std::move(packed));
    }
    // Has to follow the loop: it counts on references that have already been checked, and its
    // objects.at would throw for an identifier that is not in the file.
    return CheckHierarchy(byIdentifier, error);
}
