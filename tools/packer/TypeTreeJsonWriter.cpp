/*
 * Turns a JSON value into the bytes a type tree describes, by recursive descent over the tree.
 * Write sets up the state of one call, then WriteNode picks a writer by each node's shape, and
 * compounds and arrays call back into it. A cursor moves through the default bytes in step:
 * WalkDefault copies them for a field left out and skips them for a field given. Once the defaults
 * run out, m_Defaults is null and later omitted fields become zero or empty. WriteNode and
 * WalkDefault must read the tree alike, or the cursor lands in the wrong field.
 */
#include "tools/packer/TypeTreeJsonWriter.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tools/packer/ClipDescription.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "tools/packer/JsonChecks.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>

namespace
{
    // Decides which JSON values WriteScalar accepts and how it checks their range; the width comes
    // from the size beside it.
    enum ScalarKind
    {
        kBoolScalar,
        kSignedScalar,
        kUnsignedScalar,
        kFloatScalar,
        kDoubleScalar,
    };

    // One row serves both directions: WriteScalar appends size bytes and WalkDefault steps over as
    // many, so the two stay in step.
    struct ScalarType
    {
        const char* name;
        // In bytes, at most 8, since WriteScalar builds the value in an eight-byte buffer.
        size_t size;
        ScalarKind kind;
    };

    // The names are compared exactly with a node's m_Type. A childless node of a type not listed
    // here makes WriteScalar fail, and makes WalkDefault give up the defaults.
    const ScalarType kScalarTypes[] = {
        { "bool", 1, kBoolScalar },     { "UInt8", 1, kUnsignedScalar },
        { "SInt8", 1, kSignedScalar },  { "char", 1, kSignedScalar },
        { "SInt16", 2, kSignedScalar }, { "UInt16", 2, kUnsignedScalar },
        { "SInt32", 4, kSignedScalar }, { "UInt32", 4, kUnsignedScalar },
        { "int", 4, kSignedScalar },    { "unsigned int", 4, kUnsignedScalar },
        { "SInt64", 8, kSignedScalar }, { "UInt64", 8, kUnsignedScalar },
        { "float", 4, kFloatScalar },   { "double", 8, kDoubleScalar },
    };

    const ScalarType* FindScalarType(const std::string& name)
    {
        for (const ScalarType& type : kScalarTypes)
            if (name == type.name)
                return &type;
        return nullptr;
    }

    // A container is a node whose single child is an array node named "Array". Strings have this
    // shape too, so callers test for "string" first.
    bool IsContainer(const TypeTree& node)
    {
        return node.m_Children.size() == 1 && node.m_Children.front().m_IsArray != 0 &&
               node.m_Children.front().m_Name == "Array";
    }

    // The element node of an array node: its children are "size" and "data".
    const TypeTree* ArrayElement(const TypeTree& array)
    {
        // Null for an array node of any other shape; WriteNode reports that as an error, while
        // WalkDefault gives up the defaults.
        return array.m_Children.size() == 2 ? &array.m_Children.back() : nullptr;
    }

    // Keys of a float value; curves of vectors and rotations keep the form of their stored fields.
    bool IsFloatCurve(const TypeTree& node)
    {
        // The first child has to be the container of keys, since the key's layout is read from
        // that container's element.
        if (node.m_Type != "AnimationCurve" || node.m_Children.empty() || !IsContainer(node.m_Children.front()))
            return false;
        const TypeTree* key = ArrayElement(node.m_Children.front().m_Children.front());
        // The second of a key's four children is its value, and its type tells a float curve from
        // the others.
        return key != nullptr && key->m_Children.size() == 4 && std::next(key->m_Children.begin())->m_Type == "float";
    }

    // rfind with position 0 tests for a prefix: it looks at the start of the name and nowhere
    // else.
    bool IsReference(const TypeTree& node) { return node.m_Type.rfind("PPtr<", 0) == 0; }

    // The class a reference's type names, or -1 for a script class or a name no class has.
    int ReferencedClass(const TypeTree& node)
    {
        // Cuts the five characters "PPtr<" and the closing ">": "PPtr<Texture2D>" has 15
        // characters, so 9 are taken from position 5, giving "Texture2D". Call this after
        // IsReference has matched.
        const std::string name = node.m_Type.substr(5, node.m_Type.size() - 6);
        return Object::StringToClassID(name.c_str());
    }

    // Builds the dotted path for messages, such as "m_TextureSettings.m_FilterMode"; the root's
    // empty path adds no leading dot.
    std::string Child(const std::string& path, const std::string& name)
    {
        return path.empty() ? name : path + "." + name;
    }
}

// The members set here point at the caller's objects and serve this call alone; every other method
// relies on them. On failure the bytes appended so far stay in out.
bool TypeTreeJsonWriter::Write(const TypeTree& node, const nlohmann::json* value, const std::vector<uint8_t>* defaults,
                               std::vector<uint8_t>& out, std::string& error)
{
    m_Out = &out;
    // Alignment counts from here, not from the start of out. If out already holds 10 bytes,
    // padding brings its size to 14, 18 and so on.
    m_Start = out.size();
    m_Error = &error;
    m_Defaults = defaults;
    m_DefaultCursor = 0;
    return WriteNode(node, value, "");
}

// Takes size bytes at the cursor, or gives up the defaults for the rest of the call. The
// subtraction cannot wrap, because the cursor never passes the end.
bool TypeTreeJsonWriter::TakeDefault(size_t size, bool copy)
{
    if (m_Defaults == nullptr || m_Defaults->size() - m_DefaultCursor < size)
    {
        m_Defaults = nullptr;
        return false;
    }
    if (copy)
        Append(m_Defaults->data() + m_DefaultCursor, size);
    m_DefaultCursor += size;
    return true;
}

// Reads the count in front of a string, array or byte block. With copy set, its four bytes are
// already in the output when a bad count is found; WriteNode cuts them off again.
bool TypeTreeJsonWriter::TakeDefaultCount(bool copy, int32_t& count)
{
    // TakeDefault moves the cursor, so the position of the count is kept to read it afterwards.
    const size_t at = m_DefaultCursor;
    if (!TakeDefault(4, copy))
        return false;
    std::memcpy(&count, m_Defaults->data() + at, 4);
    // Each element is taken to need at least a byte, so a count above the bytes left cannot be
    // right. This also bounds the loop over the elements.
    if (count >= 0 && size_t(count) <= m_Defaults->size() - m_DefaultCursor)
        return true;
    m_Defaults = nullptr;
    return false;
}

// Needs m_Defaults to be set. A cursor at 5 moves to 8, or to the end when the defaults hold fewer
// bytes. The output gets its own zero padding, counted from m_Start, instead of a copy of the
// padding in the defaults.
void TypeTreeJsonWriter::AlignDefault(bool copy)
{
    m_DefaultCursor = std::min(m_Defaults->size(), (m_DefaultCursor + 3) & ~size_t(3));
    if (copy)
        Align();
}

// Follows the same order of cases as WriteNode, except that a float curve has none of its own: its
// default bytes lie as its stored fields, so it is walked as a compound.
bool TypeTreeJsonWriter::WalkDefault(const TypeTree& node, bool copy)
{
    if (m_Defaults == nullptr)
        return false;
    bool walked = true;
    int32_t count = 0;
    // A byte block is an array node itself, with no container around it, so it is recognised
    // before the other shapes.
    if (node.m_IsArray != 0 && node.m_Type == "TypelessData")
        walked = TakeDefaultCount(copy, count) && TakeDefault(size_t(count), copy);
    else if (IsReference(node))
        walked = TakeDefault(8, copy);
    else if (node.m_Type == "string" && IsContainer(node))
    {
        walked = TakeDefaultCount(copy, count) && TakeDefault(size_t(count), copy);
        if (walked && (node.m_Children.front().m_MetaFlag & kMetaAlignAfter) != 0)
            AlignDefault(copy);
    }
    else if (IsContainer(node))
    {
        const TypeTree& array = node.m_Children.front();
        const TypeTree* element = ArrayElement(array);
        // A failed step clears walked, and each later step tests it first, so nothing reads
        // through m_Defaults after it became null.
        walked = element != nullptr && TakeDefaultCount(copy, count);
        for (int32_t i = 0; walked && i < count; ++i)
            walked = WalkDefault(*element, copy);
        if (walked && (array.m_MetaFlag & kMetaAlignAfter) != 0)
            AlignDefault(copy);
    }
    else if (node.m_Children.empty() && node.m_Father != nullptr)
    {
        const ScalarType* type = FindScalarType(node.m_Type);
        walked = type != nullptr && TakeDefault(type->size, copy);
    }
    else
        for (auto child = node.m_Children.begin(); walked && child != node.m_Children.end(); ++child)
            walked = WalkDefault(*child, copy);
    if (!walked)
    {
        m_Defaults = nullptr;
        return false;
    }
    // The node's own flag comes after that of its inner array; both may be set, and the second
    // alignment then adds nothing.
    if ((node.m_MetaFlag & kMetaAlignAfter) != 0)
        AlignDefault(copy);
    return true;
}

// Returns false so that callers can write "return Fail(...)". The root has an empty path and is
// called "object".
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

// Writes one node with its trailing alignment and leaves the default cursor just past the same
// node. A null value means the field was left out.
bool TypeTreeJsonWriter::WriteNode(const TypeTree& node, const nlohmann::json* value, const std::string& path)
{
    // A JSON null counts as a field left out, which takes its default. For a reference it is a
    // value of its own and writes no reference, even where the default names one.
    if (value != nullptr && value->is_null() && !IsReference(node))
        value = nullptr;
    if (value == nullptr && m_Defaults != nullptr)
    {
        // The walk may copy part of the node before the defaults end. Cutting back to the mark
        // removes that part, and the node is then written anew as zero or empty, m_Defaults now
        // being null.
        const size_t mark = m_Out->size();
        if (WalkDefault(node, true))
            return true;
        m_Out->resize(mark);
    }
    // A compound steps through the defaults field by field; anything else is written whole.
    bool compound = false;
    bool written;
    if (node.m_IsArray != 0 && node.m_Type == "TypelessData")
        written = WriteTypeless(value, path);
    else if (IsReference(node))
        written = WriteReference(node, value, path);
    else if (IsFloatCurve(node))
        written = WriteCurve(value, path);
    else if (node.m_Type == "string" && IsContainer(node))
    {
        // The flag here is that of the inner "Array" node; the string node's own flag is handled
        // at the end, as for other nodes.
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
    // An object without fields (a manager that stores nothing) is an empty record, not a scalar.
    else if (node.m_Children.empty() && node.m_Father != nullptr)
        written = WriteScalar(node, value, path);
    else
    {
        compound = true;
        written = WriteCompound(node, value, path);
    }
    if (!written)
        return false;
    // The value came from the JSON, so the cursor skips the default bytes it replaces, alignment
    // included. The result is not needed: on failure m_Defaults is already null.
    if (!compound)
        WalkDefault(node, false);
    if ((node.m_MetaFlag & kMetaAlignAfter) != 0)
    {
        // A compound's children have moved the cursor past their own bytes, so what remains is the
        // compound's alignment. For other nodes WalkDefault has done this already.
        Align();
        if (compound && m_Defaults != nullptr)
            AlignDefault(false);
    }
    return true;
}

// Float curves take the form of a clip's curves rather than their stored fields.
bool TypeTreeJsonWriter::WriteCurve(const nlohmann::json* value, const std::string& path)
{
    // The message is collected apart so that Fail can put the field's path in front of it.
    std::string error;
    return PackCurveDescription(value, *m_Out, error) || Fail(path, error);
}

bool TypeTreeJsonWriter::WriteScalar(const TypeTree& node, const nlohmann::json* value, const std::string& path)
{
    const ScalarType* type = FindScalarType(node.m_Type);
    if (type == nullptr)
        return Fail(path, "type '" + node.m_Type + "' has no JSON form");
    // Starts as zeros, so a missing value is written simply as the first size bytes.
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
    case kDoubleScalar: {
        if (!value->is_number())
            return Fail(path, "expected a number");
        // JSON has no infinity: a number beyond the type's range is a mistake, not a value.
        const double d = value->get<double>();
        const double max =
            type->kind == kFloatScalar ? double(std::numeric_limits<float>::max()) : std::numeric_limits<double>::max();
        // The negated comparison refuses a NaN as well. For a float, 1e39 is refused here, as the
        // conversion below could not hold it.
        if (!(std::fabs(d) <= max))
            return Fail(path, "value " + value->dump() + " is out of range for " + node.m_Type);
        if (type->kind == kFloatScalar)
        {
            const float f = float(d);
            std::memcpy(bytes, &f, 4);
        }
        else
            std::memcpy(bytes, &d, 8);
        break;
    }
    case kSignedScalar:
    case kUnsignedScalar: {
        // Script booleans are stored as toggled bytes.
        if (value->is_boolean() && type->size == 1 && (node.m_MetaFlag & kMetaToggle) != 0)
        {
            bytes[0] = value->get<bool>() ? 1 : 0;
            break;
        }
        if (!value->is_number_integer())
            return Fail(path, "expected an integer");
        // An SInt8 has 8 bits and so runs from -128 to 127, a UInt8 from 0 to 255. The 128-bit
        // type holds both the lowest SInt64 and the highest UInt64, so one check serves all
        // widths.
        const int bits = int(type->size * 8);
        const bool isSigned = type->kind == kSignedScalar;
        const __int128 min = isSigned ? -(__int128(1) << (bits - 1)) : 0;
        const __int128 max = isSigned ? (__int128(1) << (bits - 1)) - 1 : (__int128(1) << bits) - 1;
        __int128 v;
        if (!JsonIntegerInRange(*value, min, max, v))
            return Fail(path, "value " + value->dump() + " is out of range for " + node.m_Type);
        // A negative number wraps to its two's complement: -2 as an SInt16 gives a word whose
        // first two bytes are FE FF, and those two are appended.
        const uint64_t word = uint64_t(v);
        std::memcpy(bytes, &word, 8); // little-endian: the low bytes come first
        break;
    }
    }
    Append(bytes, type->size);
    return true;
}

// A bare 5 becomes the pair (0, 5), and {"file": 2, "id": 7} becomes (2, 7). A missing or null
// value writes (0, 0).
bool TypeTreeJsonWriter::WriteReference(const TypeTree& node, const nlohmann::json* value, const std::string& path)
{
    static const char kForm[] = "a reference is a local identifier, null or {\"file\": k, \"id\": n}";
    int32_t pair[2] = { 0, 0 }; // file ID, path ID
    if (value != nullptr && !value->is_null())
    {
        const nlohmann::json* file = nullptr;
        const nlohmann::json* id = value;
        if (value->is_object())
        {
            std::string unknown;
            if (FindUnknownKey(*value, { "file", "id" }, unknown))
                return Fail(path, "unknown key '" + unknown + "'; " + kForm);
            if (!value->contains("id"))
                return Fail(path, kForm);
            id = &(*value)["id"];
            file = value->contains("file") ? &(*value)["file"] : nullptr;
        }
        if (!id->is_number_integer() || (file != nullptr && !file->is_number_integer()))
            return Fail(path, kForm);
        __int128 fileID = 0, pathID;
        // File 0 is the file being written and externals count from 1, so the upper bound is
        // inclusive: with two externals, 0, 1 and 2 pass.
        if (file != nullptr && !JsonIntegerInRange(*file, 0, __int128(m_ExternalCount), fileID))
            return Fail(path, "file " + file->dump() + " is not among the externals");
        if (!JsonIntegerInRange(*id, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), pathID))
            return Fail(path, "identifier " + id->dump() + " is out of range");
        // The class can be checked for local objects alone, as m_LocalClasses knows no others.
        // Identifier 0 in file 0 is no reference, so it needs no object.
        if (fileID == 0 && pathID != 0)
        {
            auto found = m_LocalClasses.find(int32_t(pathID));
            if (found == m_LocalClasses.end())
                return Fail(path, "no object with identifier " + id->dump() + " in this file");
            const int expected = ReferencedClass(node);
            // With -1 there is no class to compare with, so it is enough that the object exists.
            if (expected != -1 && !Object::IsDerivedFromClassID(found->second, expected))
                return Fail(path, "object " + id->dump() + " is a " + Object::ClassIDToString(found->second) +
                                      ", not a " + Object::ClassIDToString(expected));
        }
        pair[0] = int32_t(fileID);
        pair[1] = int32_t(pathID);
    }
    // Eight bytes, the same amount WalkDefault steps over for a reference.
    Append(pair, sizeof(pair));
    return true;
}

bool TypeTreeJsonWriter::WriteString(const nlohmann::json* value, const std::string& path)
{
    if (value != nullptr && !value->is_string())
        return Fail(path, "expected a string");
    const std::string text = value != nullptr ? value->get<std::string>() : std::string();
    // The count is written as a signed 32-bit number, so a longer text could not be stored.
    if (text.size() > size_t(std::numeric_limits<int32_t>::max()))
        return Fail(path, "string too long");
    // Counts bytes, not characters, and no terminator follows: "abc" gives 3, 0, 0, 0 and the
    // three letters. The caller adds the padding.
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
    // The defaults hold a fresh object's elements, not these: the elements' omitted fields are zero,
    // and the cursor stays at the array for the caller to step over it and on to the next field.
    const std::vector<uint8_t>* defaults = m_Defaults;
    // With null defaults the nested calls leave the cursor alone, so it still stands at the
    // array's count when m_Defaults is restored.
    m_Defaults = nullptr;
    bool written = true;
    for (int32_t i = 0; written && i < count; ++i)
        written = WriteNode(element, &(*value)[size_t(i)], path + "[" + std::to_string(i) + "]");
    // Restored before returning, so that WriteNode can step over the default array.
    m_Defaults = defaults;
    return written;
}

bool TypeTreeJsonWriter::WriteTypeless(const nlohmann::json* value, const std::string& path)
{
    if (value != nullptr && !value->is_array())
        return Fail(path, "expected an array of bytes");
    int32_t count = value != nullptr ? int32_t(value->size()) : 0;
    Append(&count, 4);
    // One JSON integer per byte, appended without padding; WriteNode aligns after the block if the
    // node asks for it.
    for (int32_t i = 0; i < count; ++i)
    {
        __int128 byte;
        if (!JsonIntegerInRange((*value)[size_t(i)], 0, 255, byte))
            return Fail(path + "[" + std::to_string(i) + "]", "expected a byte");
        m_Out->push_back(uint8_t(byte));
    }
    return true;
}

bool TypeTreeJsonWriter::WriteCompound(const TypeTree& node, const nlohmann::json* value, const std::string& path)
{
    if (value != nullptr && !value->is_object())
        return Fail(path, "expected an object with the fields of " + node.m_Type);
    // Keys are checked before any field is written, so a misspelt name is reported instead of
    // silently leaving the field at its default. Old names of a field count as known.
    if (value != nullptr)
        for (auto it = value->begin(); it != value->end(); ++it)
        {
            bool known = false;
            for (const TypeTree& child : node.m_Children)
            {
                const std::set<std::string>* oldNames = GetFieldNameConversions(node.m_Type, child.m_Name);
                known = known || child.m_Name == it.key() || (oldNames != nullptr && oldNames->count(it.key()) != 0);
            }
            if (!known)
                return Fail(Child(path, PrintableText(it.key())), "no such field in " + node.m_Type);
        }
    // The tree's order decides the order of the bytes, whatever the order of the JSON keys. A
    // field not given is passed on as null, so WriteNode can fill it from the defaults.
    for (const TypeTree& child : node.m_Children)
    {
        const nlohmann::json* field = nullptr;
        if (value != nullptr && !FindField(node, child.m_Name, *value, path, field))
            return false;
        if (!WriteNode(child, field, Child(path, child.m_Name)))
            return false;
    }
    return true;
}

// Leaves field null when no name matches, which is not an error.
bool TypeTreeJsonWriter::FindField(const TypeTree& node, const std::string& name, const nlohmann::json& value,
                                   const std::string& path, const nlohmann::json*& field)
{
    auto found = value.find(name);
    field = found != value.end() ? &*found : nullptr;
    if (const std::set<std::string>* oldNames = GetFieldNameConversions(node.m_Type, name))
        for (const std::string& oldName : *oldNames)
            if (auto old = value.find(oldName); old != value.end())
            {
                // Also catches two old names of the same field, since the first one found has set
                // field by then.
                if (field != nullptr)
                    return Fail(Child(path, name), "given again under its old name '" + oldName + "'");
                field = &*old;
            }
    return true;
}
