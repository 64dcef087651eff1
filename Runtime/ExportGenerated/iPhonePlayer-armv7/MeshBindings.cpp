/*
 * Carries mesh data between managed arrays and the native Mesh, and feeds the mesh combiners. A
 * channel getter uses a table to choose the managed element class and size, then copies out of the
 * vertex data or the skin and bind pose lists; setters pass a pointer into the managed array and
 * its length to the Mesh. The combine functions read arrays of managed structs by field name, turn
 * each managed mesh reference into a native pointer and call the combiner with the resulting list.
 * Static batching takes two calls: one creates the mesh with the joined vertices, the other fills
 * its indices.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/MeshBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <vector>

namespace
{
    // Describes how one script-visible channel is stored in the mesh and what its managed array
    // holds.
    struct ChannelInfo
    {
        int channel; // the mesh's vertex channel, or -1 for the skin and bind poses
        int commonClass; // the managed element class, or -1 for BoneWeight
        size_t elementSize;
    };

    // Indexed directly by ScriptMeshChannel, so the rows must keep the order of that enum. Colour
    // has two rows over the same mesh channel: one for four floats, 16 bytes, and one for four
    // bytes.
    const ChannelInfo kChannels[] = {
        { kShaderChannelVertex, kCommonVector3, 12 },   { kShaderChannelNormal, kCommonVector3, 12 },
        { kShaderChannelTangent, kCommonVector4, 16 },  { kShaderChannelTexCoord0, kCommonVector2, 8 },
        { kShaderChannelTexCoord1, kCommonVector2, 8 }, { kShaderChannelColor, kCommonColor, 16 },
        { kShaderChannelColor, kCommonColor32, 4 },     { -1, -1, sizeof(BoneInfluence) },
        { -1, kCommonMatrix4x4, sizeof(Matrix4x4f) },
    };

    MonoClass* ElementClass(const ChannelInfo& info)
    {
        if (info.commonClass >= 0)
            return GetCommonClass(info.commonClass);
        // BoneWeight has no entry among the common classes, so it is looked up by name on each
        // call.
        return mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "BoneWeight");
    }

    MonoObject* NewArray(MonoClass* element, size_t count, void** elements)
    {
        // Only element 0 is addressed, so the element size passed to the address macro does not
        // affect the result and 1 will do for any type. With a count of 0 the pointer is null.
        MonoArray* array = mono_array_new(mono_domain_get(), element, count);
        *elements = count != 0 ? mono_array_addr_with_size(array, 1, 0) : nullptr;
        return reinterpret_cast<MonoObject*>(array);
    }

    // Gives the start of the managed storage without copying it, and null with a count of 0 for an
    // empty array. The caller must know the element type, as nothing here checks it.
    const void* Elements(MonoObject* array, uint32_t& count)
    {
        MonoArray* a = reinterpret_cast<MonoArray*>(array);
        count = uint32_t(ManagedArrayLengthOrZero(a));
        return count != 0 ? mono_array_addr_with_size(a, 1, 0) : nullptr;
    }

    // Copies the indices as a block, which relies on the container holding four-byte values like
    // the managed int. The copy is skipped for an empty list, where elements is null.
    MonoObject* IndexArray(const Mesh::TemporaryIndexContainer& indices)
    {
        void* elements;
        MonoObject* array = NewArray(mono_get_int32_class(), indices.size(), &elements);
        if (!indices.empty())
            std::memcpy(elements, indices.data(), indices.size() * sizeof(int32_t));
        return array;
    }

    // A field's place inside an unboxed array element: the offset counts a boxed object's header.
    int FieldOffset(MonoClass* klass, const char* name)
    {
        // With an 8-byte header, as on a 32-bit build, a field reported at offset 20 sits 12 bytes
        // into the element. The class must have a field of the given name.
        return int(mono_field_get_offset(mono_class_get_field_from_name(klass, name))) - int(sizeof(MonoObject));
    }

    // Walks an array of value records, handing each element's address to read.
    template<class Read>
    void ForEachRecord(MonoObject* instances, Read read)
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(instances);
        const int length = ManagedArrayLengthOrZero(array);
        // Leaving early matters, since the lines below ask the array object for its class and a
        // null array has none.
        if (length == 0)
            return;
        MonoClass* record = mono_class_get_element_class(mono_object_get_class(instances));
        // The step between elements comes from the managed array class, so the loop follows the
        // managed struct's real size and not that of a native counterpart.
        const int size = mono_array_element_size(mono_object_get_class(instances));
        const char* elements = mono_array_addr_with_size(array, size, 0);
        for (int i = 0; i < length; ++i)
            read(record, elements + size_t(i) * size_t(size));
    }

    template<class T>
    T FieldAt(MonoClass* record, const char* element, const char* name)
    {
        T value;
        // The bytes are copied instead of read through a cast pointer, so the address needs no
        // particular alignment for T. T must be exactly as wide as the managed field.
        std::memcpy(&value, element + FieldOffset(record, name), sizeof(T));
        return value;
    }

    const char* const kNoBatchMesh = "A static batch's mesh is missing or destroyed!";
}

void CreateMeshForScript(MonoObject* managed)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
    mesh->Reset();
    // The wrapper is tied to the mesh after the reset and before the awake call, so the managed
    // object is already connected when the mesh awakes.
    BindManagedWrapper(managed, *mesh);
    mesh->AwakeAfterLoad(kAwakeAfterCopy);
}

MonoObject* GetMeshChannelForScript(const Mesh& mesh, ScriptMeshChannel which)
{
    const ChannelInfo& info = kChannels[which];
    void* elements;
    // Skin and bind poses are kept in lists of their own, outside the vertex data, and are already
    // packed. One block copy is enough as long as BoneInfluence and Matrix4x4f match the managed
    // structs.
    if (which == kScriptMeshBoneWeights || which == kScriptMeshBindposes)
    {
        const size_t count = which == kScriptMeshBoneWeights ? mesh.GetSkin().size() : mesh.GetBindposes().size();
        MonoObject* array = NewArray(ElementClass(info), count, &elements);
        if (count != 0)
            std::memcpy(elements,
                        which == kScriptMeshBoneWeights ? static_cast<const void*>(mesh.GetSkin().data())
                                                        : static_cast<const void*>(mesh.GetBindposes().data()),
                        count * info.elementSize);
        return array;
    }
    const VertexData& data = mesh.GetVertexData();
    // A channel the mesh lacks gives an empty array, not null, so scripts can read its length
    // without a check.
    const size_t count = data.HasChannel(info.channel) ? mesh.GetVertexCount() : 0;
    MonoObject* array = NewArray(ElementClass(info), count, &elements);
    if (count == 0)
        return array;
    const uint8_t* from = data.GetChannelBegin(info.channel);
    // The stride is the distance from one vertex to the next in the buffer. If positions and
    // normals of 12 bytes each are interleaved it is 24, so the normal of vertex 2 is read at from
    // + 48 and written at byte 24 of the array. When the stride equals the element size the
    // channel is packed and is copied in one go.
    const size_t stride = size_t(data.GetChannelStride(info.channel));
    // The mesh stores four bytes per colour, so the float version needs a conversion for each
    // vertex. The colors32 version matches the stored form and takes the plain copy below.
    if (which == kScriptMeshColors)
    {
        ColorRGBAf* to = static_cast<ColorRGBAf*>(elements);
        for (size_t v = 0; v < count; ++v)
            to[v] = reinterpret_cast<const ColorRGBA32*>(from + v * stride)->ToColorRGBAf();
    }
    else if (stride == info.elementSize)
        std::memcpy(elements, from, count * info.elementSize);
    else
        for (size_t v = 0; v < count; ++v)
            std::memcpy(static_cast<uint8_t*>(elements) + v * info.elementSize, from + v * stride, info.elementSize);
    return array;
}

void SetMeshChannelForScript(Mesh& mesh, ScriptMeshChannel which, MonoObject* array)
{
    uint32_t count;
    // An empty array reaches the setters as a null pointer with a count of 0.
    const void* elements = Elements(array, count);
    switch (which)
    {
    case kScriptMeshVertices: mesh.SetVertices(static_cast<const Vector3f*>(elements), count); break;
    case kScriptMeshNormals: mesh.SetNormals(static_cast<const Vector3f*>(elements), count); break;
    // Tangents and UVs are passed as plain floats, but count remains the number of array elements:
    // 10 tangents mean 40 floats and a count of 10.
    case kScriptMeshTangents: mesh.SetTangents(static_cast<const float*>(elements), count); break;
    case kScriptMeshUv: mesh.SetUv(0, static_cast<const float*>(elements), count); break;
    case kScriptMeshUv2: mesh.SetUv(1, static_cast<const float*>(elements), count); break;
    case kScriptMeshColors: mesh.SetColors(static_cast<const ColorRGBAf*>(elements), count); break;
    case kScriptMeshColors32: mesh.SetColors32(static_cast<const ColorRGBA32*>(elements), count); break;
    case kScriptMeshBoneWeights: mesh.SetBoneWeights(static_cast<const BoneInfluence*>(elements), count); break;
    case kScriptMeshBindposes: mesh.SetBindposes(static_cast<const Matrix4x4f*>(elements), count); break;
    }
}

MonoObject* GetMeshTrianglesForScript(const Mesh& mesh)
{
    // This overload takes no submesh index, unlike the one used by the next function.
    Mesh::TemporaryIndexContainer indices;
    mesh.GetTriangles(indices);
    return IndexArray(indices);
}

MonoObject* GetSubMeshTrianglesForScript(const Mesh& mesh, int subMesh)
{
    Mesh::TemporaryIndexContainer indices;
    mesh.GetTriangles(indices, uint32_t(subMesh));
    return IndexArray(indices);
}

MonoObject* GetSubMeshStripForScript(const Mesh& mesh, int subMesh)
{
    Mesh::TemporaryIndexContainer indices;
    mesh.GetStrip(indices, uint32_t(subMesh));
    return IndexArray(indices);
}

void SetMeshIndicesForScript(Mesh& mesh, MonoObject* indices, int subMesh, unsigned flags)
{
    uint32_t count;
    const void* elements = Elements(indices, count);
    // The indices are handed over straight from the managed array, and flags goes through
    // unchanged to tell the mesh what else to do.
    mesh.SetIndices(elements, count, uint32_t(subMesh), flags);
}

void SetMeshTrianglesForScript(Mesh& mesh, MonoObject* indices)
{
    // Assigning the triangles of the whole mesh replaces any division into submeshes, so the count
    // is set to 1 before submesh 0 receives the indices.
    mesh.SetSubMeshCount(1);
    SetMeshIndicesForScript(mesh, indices, 0, kIndicesMarkCollisionStale);
}

void CombineMeshesForScript(Mesh& output, MonoObject* instances, bool mergeSubMeshes, bool useMatrices)
{
    MonoArray* array = reinterpret_cast<MonoArray*>(instances);
    const int length = ManagedArrayLengthOrZero(array);
    // Sized up front and filled by index below. For an empty array it stays empty, and
    // CombineMeshes is still called with it.
    std::vector<CombineInstance> combine(static_cast<size_t>(length));
    if (length != 0)
    {
        MonoClass* record = mono_class_get_element_class(mono_object_get_class(instances));
        // The offsets are the same for every element, so they are looked up by name once, ahead of
        // the loop.
        const int meshOffset = FieldOffset(record, "m_Mesh");
        const int subMeshOffset = FieldOffset(record, "m_SubMeshIndex");
        const int transformOffset = FieldOffset(record, "m_Transform");
        const int size = mono_array_element_size(mono_object_get_class(instances));
        const char* elements = mono_array_addr_with_size(array, size, 0);
        for (int i = 0; i < length; ++i)
        {
            const char* element = elements + size_t(i) * size_t(size);
            MonoObject* mesh;
            std::memcpy(&mesh, element + meshOffset, sizeof(mesh));
            // The field holds a reference to the managed wrapper; the combiner needs the native
            // mesh behind it.
            combine[i].mesh = ManagedObjectToNative<Mesh>(mesh);
            std::memcpy(&combine[i].subMeshIndex, element + subMeshOffset, sizeof(int32_t));
            std::memcpy(&combine[i].transform, element + transformOffset, sizeof(Matrix4x4f));
        }
    }
    CombineMeshes(combine, output, mergeSubMeshes, useMatrices);
}

Mesh* CombineVerticesForStaticBatching(MonoObject* instances, const std::string& name)
{
    std::vector<MeshInstance> combine;
    // Turns false at the first entry without a native mesh and stays false. The walk still visits
    // the remaining entries, and the result is tested once afterwards.
    bool complete = true;
    ForEachRecord(instances, [&](MonoClass* record, const char* element) {
        MeshInstance instance;
        instance.mesh = ManagedObjectToNative<Mesh>(FieldAt<MonoObject*>(record, element, "mesh"));
        instance.transform = FieldAt<Matrix4x4f>(record, element, "transform");
        // The tiling offset is an array member, which FieldAt cannot return by value, so it is
        // copied straight into place.
        std::memcpy(instance.lightmapTilingOffset, element + FieldOffset(record, "lightmapTilingOffset"),
                    sizeof(instance.lightmapTilingOffset));
        complete = complete && instance.mesh != nullptr;
        combine.push_back(instance);
    });
    // Tested before a mesh is produced, so a failed batch leaves no new object behind. An empty
    // array counts as complete and goes on to create a mesh from an empty list.
    if (!complete)
    {
        ErrorStringAt(kNoBatchMesh, "Runtime/ExportGenerated/iPhonePlayer-armv7/MeshBindings", __LINE__);
        return nullptr;
    }
    // Unlike CreateMeshForScript, this binds no managed wrapper; the caller gets the bare native
    // mesh. It is awakened first and receives its vertices afterwards.
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
    mesh->Reset();
    mesh->AwakeAfterLoad(kAwakeAfterCopy);
    CombineVertices(combine, name, *mesh);
    return mesh;
}

void CombineIndicesForStaticBatching(MonoObject* instances, bool generateStrips, Mesh* combined)
{
    std::vector<SubMeshInstance> combine;
    // Starting from the test of combined lets a missing output mesh take the same error path as a
    // missing source mesh.
    bool complete = combined != nullptr;
    ForEachRecord(instances, [&](MonoClass* record, const char* element) {
        SubMeshInstance instance;
        instance.mesh = ManagedObjectToNative<Mesh>(FieldAt<MonoObject*>(record, element, "mesh"));
        instance.vertexOffset = FieldAt<int32_t>(record, element, "vertexOffset");
        instance.subMeshIndex = FieldAt<int32_t>(record, element, "subMeshIndex");
        // The managed bool takes one byte in the record and is read as such. A mirrored instance
        // has its triangle winding flipped, because mirroring reverses the side a triangle faces.
        instance.flipWinding = FieldAt<uint8_t>(record, element, "mirrored") != 0;
        complete = complete && instance.mesh != nullptr;
        combine.push_back(instance);
    });
    if (!complete)
    {
        ErrorStringAt(kNoBatchMesh, "Runtime/ExportGenerated/iPhonePlayer-armv7/MeshBindings", __LINE__);
        return;
    }
    // combined can be dereferenced here because complete would be false if it were null.
    CombineIndices(combine, generateStrips, *combined);
}
