#include "tools/packer/TypeTreeJsonWriter.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace
{
    enum ScalarKind
    {
        kBoolScalar,
        kSignedScalar,
        kUnsignedScalar,
        kFloatScalar,
        kDoubleScalar,
    };

    struct ScalarType
    {
        const char* name;
        size_t size;
        ScalarKind kind;
    };

    const ScalarType kScalarTypes[] = {
        {"bool", 1, kBoolScalar},       {"UInt8", 1, kUnsignedScalar},  {"SInt8", 1, kSignedScalar},
        {"char", 1, kSignedScalar},     {"SInt16", 2, kSignedScalar},   {"UInt16", 2, kUnsignedScalar},
        {"SInt32", 4, kSignedScalar},   {"UInt32", 4, kUnsignedScalar}, {"int", 4, kSignedScalar},
        {"unsigned int", 4, kUnsignedScalar}, {"SInt64", 8, kSignedScalar}, {"UInt64", 8, kUnsignedScalar},
        {"float", 4, kFloatScalar},     {"double", 8, kDoubleScalar},
    };

    const ScalarType* FindScalarType(const std::string& name)
    {
        for (const ScalarType& type : kScalarTypes)
            if (name == type.name)
                return &type;
        return nullptr;
    }

    bool IsContainer(const TypeTree& node)
    {
        return node.m_Children.size() == 1 && node.m_Children.front().m_IsArray != 0 &&
               node.m_Children.front().m_Name == "Array";
    }

    // The element node of an array node: its children are "size" and "data".
    const TypeTree* ArrayElement(const TypeTree& array)
    {
        return array.m_Children.size() == 2 ? &array.m_Children.back() : nullptr;
    }

    std::string Child(const std::string& path, const std::string& name)
    {
        return path.empty() ? name : path + "." + name;
    }
}

bool TypeTreeJsonWriter::Write(const TypeTree& node, const nlohmann::json* value, std::vector<uint8_t>& out,
                               std::string& error)
{
    m_Out = &out;
    m_Start = out.size();
    m_Error = &error;
    return WriteNode(node, value, "");
}

bool TypeTreeJsonWriter::Fail(const std::string& path, const std::string& message)
{
    *m_Error = (path.empty() ? std::string("object") : "field '" + path + "'") + ": " + message;
    return false;
}

void TypeTreeJsonWriter::Append(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Out->insert(m_Out->end(), bytes, bytes + size);
}

void TypeTreeJsonWriter::Align()
{
    while ((m_Out->size() - m_Start) % 4 != 0)
        m_Out->push_back(0);
}

bool TypeTreeJsonWriter::WriteNode(const TypeTree& node, const nlohmann::json* value, const std::string& path)
{
    if (value != nullptr && value->is_null() && node.m_Type.rfind("PPtr<", 0) != 0)
        value = nullptr;
    bool written;
    if (node.m_IsArray != 0 && node.m_Type == "TypelessData")
        written = WriteTypeless(value, path);
    else if (node.m_Type.rfind("PPtr<", 0) == 0)
        written = WriteReference(value, path);
    else if (node.m_Type == "string" && IsContainer(node))
    {
        written = WriteString(value, path);
        if (written && (node.m_Children.front().m_MetaFlag & kMetaAlignAfter) != 0)
            Align();
    }
    else if (IsContainer(node))
    {
        const TypeTree& array = node.m_Children.front();
        const TypeTree* element = ArrayElement(array);
        if (element == nullptr)
            return Fail(path, "malformed array in the type tree");
        written = WriteArray(*element, value, path);
        if (written && (array.m_MetaFlag & kMetaAlignAfter) != 0)
            Align();
    }
    else if (node.m_Children.empty())
        written = WriteScalar(node, value, path);
    else
        written = WriteCompound(node, value, path);
    if (written && (node.m_MetaFlag & kMetaAlignAfter) != 0)
        Align();
    return written;
}

bool TypeTreeJsonWriter::WriteScalar(const TypeTree& node, const nlohmann::json* value, const std::string& path)
{
    const ScalarType* type = FindScalarType(node.m_Type);
    if (type == nullptr)
        return Fail(path, "type '" + node.m_Type + "' has no JSON form");
    uint8_t bytes[8] = {};
    if (value == nullptr)
    {
        Append(bytes, type->size);
        return true;
    }
    switch (type->kind)
    {
    case kBoolScalar:
        if (!value->is_boolean())
            return Fail(path, "expected true or false");
        bytes[0] = value->get<bool>() ? 1 : 0;
        break;
    case kFloatScalar:
    case kDoubleScalar:
        if (!value->is_number())
            return Fail(path, "expected a number");
        if (type->kind == kFloatScalar)
        {
            float f = value->get<float>();
            std::memcpy(bytes, &f, 4);
        }
        else
        {
            double d = value->get<double>();
            std::memcpy(bytes, &d, 8);
        }
        break;
    case kSignedScalar:
    case kUnsignedScalar:
    {
        if (!value->is_number_integer())
            return Fail(path, "expected an integer");
        const int bits = int(type->size * 8);
        const bool isSigned = type->kind == kSignedScalar;
        const __int128 v = value->is_number_unsigned() ? __int128(value->get<uint64_t>()) : __int128(value->get<int64_t>());
        const __int128 min = isSigned ? -(__int128(1) << (bits - 1)) : 0;
        const __int128 max = isSigned ? (__int128(1) << (bits - 1)) - 1 : (__int128(1) << bits) - 1;
        if (v < min || v > max)
            return Fail(path, "value out of range for " + node.m_Type);
        const uint64_t word = uint64_t(v);
        std::memcpy(bytes, &word, 8); // little-endian: the low bytes come first
        break;
    }
    }
    Append(bytes, type->size);
    return true;
}

bool TypeTreeJsonWriter::WriteReference(const nlohmann::json* value, const std::string& path)
{
    int64_t fileID = 0, pathID = 0;
    if (value != nullptr && !value->is_null())
    {
        if (value->is_number_integer())
            pathID = value->get<int64_t>();
        else if (value->is_object() && value->contains("id") && (*value)["id"].is_number_integer() &&
                 (!value->contains("file") || (*value)["file"].is_number_integer()) && value->size() <= 2)
        {
            pathID = (*value)["id"].get<int64_t>();
            fileID = value->contains("file") ? (*value)["file"].get<int64_t>() : 0;
        }
        else
            return Fail(path, "expected a local identifier, null or {\"file\": k, \"id\": n}");
        if (fileID < 0 || uint64_t(fileID) > m_ExternalCount)
            return Fail(path, "file " + std::to_string(fileID) + " is not among the externals");
        if (pathID < std::numeric_limits<int32_t>::min() || pathID > std::numeric_limits<int32_t>::max())
            return Fail(path, "identifier out of range");
        if (fileID == 0 && pathID != 0 && m_LocalIdentifiers.count(int32_t(pathID)) == 0)
            return Fail(path, "no object with identifier " + std::to_string(pathID) + " in this file");
    }
    int32_t pair[2] = {int32_t(fileID), int32_t(pathID)};
    Append(pair, sizeof(pair));
    return true;
}

bool TypeTreeJsonWriter::WriteString(const nlohmann::json* value, const std::string& path)
{
    if (value != nullptr && !value->is_string())
        return Fail(path, "expected a string");
    const std::string text = value != nullptr ? value->get<std::string>() : std::string();
    if (text.size() > size_t(std::numeric_limits<int32_t>::max()))
        return Fail(path, "string too long");
    int32_t count = int32_t(text.size());
    Append(&count, 4);
    Append(text.data(), text.size());
    return true;
}

bool TypeTreeJsonWriter::WriteArray(const TypeTree& element, const nlohmann::json* value, const std::string& path)
{
    if (value != nullptr && !value->is_array())
        return Fail(path, "expected an array");
    int32_t count = value != nullptr ? int32_t(value->size()) : 0;
    Append(&count, 4);
    for (int32_t i = 0; i < count; ++i)
        if (!WriteNode(element, &(*value)[size_t(i)], path + "[" + std::to_string(i) + "]"))
            return false;
    return true;
}

bool TypeTreeJsonWriter::WriteTypeless(const nlohmann::json* value, const std::string& path)
{
    if (value != nullptr && !value->is_array())
        return Fail(path, "expected an array of bytes");
    int32_t count = value != nullptr ? int32_t(value->size()) : 0;
    Append(&count, 4);
    for (int32_t i = 0; i < count; ++i)
    {
        const nlohmann::json& byte = (*value)[size_t(i)];
        if (!byte.is_number_integer() || byte.get<int64_t>() < 0 || byte.get<int64_t>() > 255)
            return Fail(path + "[" + std::to_string(i) + "]", "expected a byte");
        m_Out->push_back(uint8_t(byte.get<int64_t>()));
    }
    return true;
}

bool TypeTreeJsonWriter::WriteCompound(const TypeTree& node, const nlohmann::json* value, const std::string& path)
{
    if (value != nullptr && !value->is_object())
        return Fail(path, "expected an object with the fields of " + node.m_Type);
    if (value != nullptr)
        for (auto it = value->begin(); it != value->end(); ++it)
        {
            bool known = false;
            for (const TypeTree& child : node.m_Children)
                known = known || child.m_Name == it.key();
            if (!known)
                return Fail(Child(path, it.key()), "no such field in " + node.m_Type);
        }
    for (const TypeTree& child : node.m_Children)
    {
        const nlohmann::json* field = nullptr;
        if (value != nullptr && value->contains(child.m_Name))
            field = &(*value)[child.m_Name];
        if (!WriteNode(child, field, Child(path, child.m_Name)))
            return false;
    }
    return true;
}
