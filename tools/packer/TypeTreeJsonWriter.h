#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class TypeTree;

// Writes a JSON value as the bytes the engine's write transfer gives for a type-tree node:
// scalars in little-endian order, strings and containers as an SInt32 count and their elements,
// references as (file ID, path ID), and alignment to 4 wherever the tree marks it. No class
// needs code of its own here.
class TypeTreeJsonWriter
{
public:
    // Local references must name one of the local objects (local identifier → class ID), of the
    // class the reference's type names or one derived from it; file IDs run up to externalCount.
    TypeTreeJsonWriter(const std::map<int32_t, int>& localClasses, size_t externalCount)
        : m_LocalClasses(localClasses), m_ExternalCount(externalCount)
    {
    }

    // Appends to out; false with a message naming the field path on a value that does not fit.
    // A field the value leaves out takes its bytes from defaults, the same tree's bytes of a freshly
    // made object, as far as they reach; past them, or without them, it is zero, empty or no
    // reference. A given array's elements have no defaults.
    bool Write(const TypeTree& node, const nlohmann::json* value, const std::vector<uint8_t>* defaults,
               std::vector<uint8_t>& out, std::string& error);

private:
    bool WriteNode(const TypeTree& node, const nlohmann::json* value, const std::string& path);
    bool WriteScalar(const TypeTree& node, const nlohmann::json* value, const std::string& path);
    bool WriteReference(const TypeTree& node, const nlohmann::json* value, const std::string& path);
    bool WriteCurve(const nlohmann::json* value, const std::string& path);
    bool WriteString(const nlohmann::json* value, const std::string& path);
    bool WriteArray(const TypeTree& element, const nlohmann::json* value, const std::string& path);
    bool WriteTypeless(const nlohmann::json* value, const std::string& path);
    bool WriteCompound(const TypeTree& node, const nlohmann::json* value, const std::string& path);
    // The value of the compound's field under its name or a name it had in older data; false when
    // both are given.
    bool FindField(const TypeTree& node, const std::string& name, const nlohmann::json& value, const std::string& path,
                   const nlohmann::json*& field);
    // Steps over the node's bytes in the defaults, appending them when copy is set. False, with the
    // defaults given up, when they end first.
    bool WalkDefault(const TypeTree& node, bool copy);
    bool TakeDefault(size_t size, bool copy);
    bool TakeDefaultCount(bool copy, int32_t& count);
    void AlignDefault(bool copy);
    bool Fail(const std::string& path, const std::string& message);
    void Append(const void* data, size_t size);
    void Align();

    const std::map<int32_t, int>& m_LocalClasses;
    size_t m_ExternalCount;
    std::vector<uint8_t>* m_Out = nullptr;
    size_t m_Start = 0;
    const std::vector<uint8_t>* m_Defaults = nullptr;
    size_t m_DefaultCursor = 0;
    std::string* m_Error = nullptr;
};
