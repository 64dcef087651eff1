/*
 * Connects the managed terrain classes to the native terrain renderers and terrain data. Each
 * renderer belongs to a pointer kept in its managed wrapper and is built and freed through that
 * wrapper. The data calls copy blocks and lists between managed arrays and the heightmap, detail,
 * tree and splat databases. Block calls check their rectangle first, and writes also the array's
 * length, because the databases receive bare pointers without a length. Culling runs the other
 * way: the camera calls a bridge that invokes a managed method.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/TerrainBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include <cstdint>
#include <cstring>
#include <limits>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <vector>

namespace
{
    // Exceptions the terrains throw are logged; the cull goes on.
    void CullAllTerrains(uint32_t cullingMask)
    {
        MonoMethod* method = GetCommonMethod(kCommonCullAllTerrains);
        // Without the managed method no terrain is culled through this bridge, and nothing is
        // logged.
        if (method == nullptr)
            return;
        // The managed parameter is a signed int, so the bits are kept and the number may change: a
        // mask of 0xFFFFFFFF arrives as -1.
        int32_t mask = int32_t(cullingMask);
        // The runtime expects the address of a value-type argument. The null target in the invoke
        // below fits a static method.
        void* arguments[] = { &mask };
        // Giving the invoke a place for the exception makes the runtime hand it back instead of
        // letting it unwind through the native caller.
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogMonoException(exception);
    }

    // The cell walk adds a block's size to its corner and takes patch offsets from it: all must stay ints.
    bool CheckDetailBlock(int xBase, int yBase, int width, int height)
    {
        // Kept in 64 bits so that the sums and the product below can't wrap before they are
        // compared.
        const int64_t kMax = std::numeric_limits<int32_t>::max();
        // A block of 50000 x 50000 cells is refused although each side fits an int, since the
        // product 2500000000 exceeds 2147483647. Corners may be negative, down to -1073741823;
        // this test guards the arithmetic and doesn't compare the block with the grid's size.
        if (width < 0 || height < 0 || xBase < -kMax / 2 || yBase < -kMax / 2 || int64_t(xBase) + width > kMax ||
            int64_t(yBase) + height > kMax || int64_t(width) * height > kMax)
        {
            RaiseArgumentException("The detail block at (%d, %d) of %d x %d cells is not a block of the terrain's "
                                   "detail grid.",
                                   xBase, yBase, width, height);
            return false;
        }
        return true;
    }

    // The fields of a managed DetailPrototype, by name; the managed record has no lightmap factor.
    template<class T>
    void SetField(MonoObject* managed, const char* name, T value)
    {
        // The runtime copies as many bytes as the managed field has, so T must be of exactly that
        // size; this is why callers cast the render mode and the mesh flag to int32_t.
        mono_field_set_value(managed, mono_class_get_field_from_name(mono_object_get_class(managed), name), &value);
    }
    template<class T>
    T GetField(MonoObject* managed, const char* name)
    {
        // For a reference field T is MonoObject*, and the runtime writes the object pointer itself
        // into value.
        T value {};
        mono_field_get_value(managed, mono_class_get_field_from_name(mono_object_get_class(managed), name), &value);
        return value;
    }

    MonoObject* ManagedDetailPrototype(MonoClass* klass, const DetailPrototype& prototype)
    {
        MonoObject* managed = mono_object_new(mono_domain_get(), klass);
        // mono_object_new only allocates. This call runs the managed constructor, and it has to
        // come before the writes below, or the constructor's defaults would replace them.
        mono_runtime_object_init(managed);
        // Reference fields don't go through SetField, which would pass the address of the pointer
        // where the runtime expects the object itself.
        mono_field_set_value(managed, mono_class_get_field_from_name(klass, "m_Prototype"),
                             NativeObjectToManaged(prototype.prototype));
        mono_field_set_value(managed, mono_class_get_field_from_name(klass, "m_PrototypeTexture"),
                             NativeObjectToManaged(prototype.prototypeTexture));
        SetField(managed, "m_HealthyColor", prototype.healthyColor);
        SetField(managed, "m_DryColor", prototype.dryColor);
        SetField(managed, "m_MinWidth", prototype.minWidth);
        SetField(managed, "m_MaxWidth", prototype.maxWidth);
        SetField(managed, "m_MinHeight", prototype.minHeight);
        SetField(managed, "m_MaxHeight", prototype.maxHeight);
        SetField(managed, "m_NoiseSpread", prototype.noiseSpread);
        SetField(managed, "m_BendFactor", prototype.bendFactor);
        SetField(managed, "m_RenderMode", int32_t(prototype.renderMode));
        SetField(managed, "m_UsePrototypeMesh", int32_t(prototype.usePrototypeMesh));
        return managed;
    }

    DetailPrototype NativeDetailPrototype(MonoObject* managed)
    {
        // A member without a managed field keeps what default construction gives it; it isn't
        // carried over from the prototype being replaced.
        DetailPrototype prototype;
        prototype.prototype = PPtr<GameObject>(GetManagedInstanceID(GetField<MonoObject*>(managed, "m_Prototype")));
        prototype.prototypeTexture =
            PPtr<Texture2D>(GetManagedInstanceID(GetField<MonoObject*>(managed, "m_PrototypeTexture")));
        prototype.healthyColor = GetField<ColorRGBAf>(managed, "m_HealthyColor");
        prototype.dryColor = GetField<ColorRGBAf>(managed, "m_DryColor");
        prototype.minWidth = GetField<float>(managed, "m_MinWidth");
        prototype.maxWidth = GetField<float>(managed, "m_MaxWidth");
        prototype.minHeight = GetField<float>(managed, "m_MinHeight");
        prototype.maxHeight = GetField<float>(managed, "m_MaxHeight");
        prototype.noiseSpread = GetField<float>(managed, "m_NoiseSpread");
        prototype.bendFactor = GetField<float>(managed, "m_BendFactor");
        prototype.renderMode = GetField<int32_t>(managed, "m_RenderMode");
        prototype.usePrototypeMesh = GetField<int32_t>(managed, "m_UsePrototypeMesh");
        return prototype;
    }

    // The two tree instance calls copy whole vectors as bytes, so the assert stops the build when
    // the native record changes size without its managed twin.
    static_assert(sizeof(TreeInstance) == 36, "tree instances cross to scripts as 36-byte records");

    MonoClass* EngineClass(const char* name)
    {
        return mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", name);
    }

    // Null elements raise NullReferenceException "(null)" before the convert runs for any.
    template<class Record, class Convert>
    bool ConvertElements(MonoObject* managed, std::vector<Record>& records, Convert convert)
    {
        auto* array = reinterpret_cast<MonoArray*>(managed);
        // The whole array is checked before the first conversion, so on failure records is still
        // empty and the callers leave their stored list unchanged.
        for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            if (mono_array_get(array, MonoObject*, i) == nullptr)
            {
                RaiseNullReferenceExceptionFormat("(null)");
                return false;
            }
        records.reserve(mono_array_length(array));
        for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            records.push_back(convert(mono_array_get(array, MonoObject*, i)));
        return true;
    }
}

// Gives the camera the callback through which its cull reaches the managed terrains.
void InstallTerrainScriptBridge() { Camera::SetTerrainCull(&CullAllTerrains); }

void ConstructTerrainRendererForScript(MonoObject* wrapper, TerrainData* terrainData, const Vector3f& position,
                                       int lightmapIndex)
{
    // Running the constructor again on the same wrapper frees the renderer it already holds. A new
    // wrapper holds null, so nothing is freed.
    DisposeTerrainRendererForScript(wrapper);
    SetManagedRecordPointer(wrapper, new TerrainRenderer(PPtr<TerrainData>(terrainData), position, lightmapIndex));
}

void DisposeTerrainRendererForScript(MonoObject* wrapper)
{
    auto* renderer = static_cast<TerrainRenderer*>(GetManagedRecordPointer(wrapper));
    // Cleanup needs the object whole, so it runs before the delete.
    if (renderer != nullptr)
        renderer->Cleanup();
    delete renderer;
    // Clearing the pointer lets a second dispose pass through: it finds null, skips Cleanup, and
    // deleting null does nothing.
    SetManagedRecordPointer(wrapper, nullptr);
}

TerrainRenderer* TerrainRendererForScript(MonoObject* wrapper)
{
    // Null stands for a null wrapper as well as for a disposed one, so test the result before
    // forming the reference that the render steps take.
    return wrapper != nullptr ? static_cast<TerrainRenderer*>(GetManagedRecordPointer(wrapper)) : nullptr;
}

void TerrainRenderStep1ForScript(TerrainRenderer& renderer, Camera* camera, int maxLodLevel, float pixelError,
                                 float basemapDistance)
{
    // The raise is followed by a return so that the dereference below isn't reached with a null
    // camera.
    if (camera == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    renderer.RenderStep1(*camera, maxLodLevel, pixelError, basemapDistance);
}

void TerrainRenderStep3ForScript(TerrainRenderer& renderer, Camera* camera, int layer, bool castShadows)
{
    if (camera == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    renderer.RenderStep3(*camera, layer, castShadows);
}

void ConstructDetailRendererForScript(MonoObject* wrapper, TerrainData* terrainData, const Vector3f& position,
                                      int lightmapIndex)
{
    DisposeDetailRendererForScript(wrapper);
    // The wrapper owns the new renderer from here on, and DisposeDetailRendererForScript is its
    // counterpart that frees it.
    SetManagedRecordPointer(wrapper, new DetailRenderer(PPtr<TerrainData>(terrainData), position, lightmapIndex));
}

void DisposeDetailRendererForScript(MonoObject* wrapper)
{
    auto* renderer = static_cast<DetailRenderer*>(GetManagedRecordPointer(wrapper));
    if (renderer != nullptr)
        renderer->Cleanup();
    delete renderer;
    SetManagedRecordPointer(wrapper, nullptr);
}

void DetailRenderForScript(DetailRenderer& renderer, Camera* camera, float viewDistance, int layer, float density)
{
    if (camera == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    renderer.Render(*camera, viewDistance, layer, density);
}

void ConstructTreeRendererForScript(MonoObject* wrapper, TerrainData* terrainData, const Vector3f& position,
                                    int lightmapIndex)
{
    // The old renderer goes before the null check, so a construction that fails leaves the wrapper
    // empty and not with its former renderer.
    CleanupTreeRendererForScript(wrapper);
    // The tree renderer takes its data by reference, so null has to be refused here; the terrain
    // and detail renderers take a PPtr, which may be empty.
    if (terrainData == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    SetManagedRecordPointer(wrapper, new TreeRenderer(*terrainData, position, lightmapIndex));
}

void CleanupTreeRendererForScript(MonoObject* wrapper)
{
    // Deleting null does nothing, so a wrapper without a renderer needs no test.
    delete static_cast<TreeRenderer*>(GetManagedRecordPointer(wrapper));
    SetManagedRecordPointer(wrapper, nullptr);
}

namespace
{
    // Byte offsets of the managed fields inside the bare argument struct. The value -1 marks a
    // field that wasn't found, which ReadArgument answers with zero.
    struct RenderArgumentFields
    {
        int camera = -1, lights = -1, billboardDistance = -1, treeDistance = -1, fadeLength = -1, fullDetail = -1,
            layer = -1;
    };

    const RenderArgumentFields& FindRenderArgumentFields()
    {
        static RenderArgumentFields fields;
        static MonoImage* found = nullptr;
        MonoImage* image = GetEngineAssemblyImage();
        // The offsets are cached for one assembly image, and an image at another address starts a
        // new search. Before the first assembly is there both pointers are null, and the defaults
        // of -1 are returned.
        if (found == image)
            return fields;
        MonoClass* klass = image != nullptr ? mono_class_from_name(image, "VarurIzorov", "RenderArguments") : nullptr;
        const auto offset = [klass](const char* name) {
            MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
            // The runtime counts a field's offset from the start of a boxed object, header
            // included, while the arguments arrive without one. With an 8-byte header, as on a
            // 32-bit platform, a field reported at 20 lies at byte 12.
            return field != nullptr ? int(mono_field_get_offset(field)) - int(sizeof(MonoObject)) : -1;
        };
        // The values fill the members by position, so this order must follow the declaration
        // above; some managed names differ from the member names, as lightList does from lights.
        fields = { offset("camera"),
                   offset("lightList"),
                   offset("billboardDistance"),
                   offset("treeDrawDistance"),
                   offset("billboardFadeLength"),
                   offset("fullDetailTreeLimit"),
                   offset("layer") };
        found = image;
        return fields;
    }

    template<class T>
    T ReadArgument(const TreeRenderArguments& arguments, int offset)
    {
        T value {};
        // Copied bytewise, since the offset is known only at run time and the address needn't suit
        // a direct read as T.
        if (offset >= 0)
            std::memcpy(&value, reinterpret_cast<const char*>(&arguments) + offset, sizeof(value));
        return value;
    }
}

void TreeRenderForScript(TreeRenderer& renderer, const TreeRenderArguments& arguments)
{
    const RenderArgumentFields& fields = FindRenderArgumentFields();
    Camera* camera = ManagedObjectToNative<Camera>(ReadArgument<MonoObject*>(arguments, fields.camera));
    // A camera field that wasn't found reads as null and should end here too, like a camera the
    // script left unset.
    if (camera == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    const size_t kMaximumLights = 16;
    std::vector<Light*> lights;
    // A missing list renders with no lights. From a list of 20 the first 16 are taken in order and
    // the rest ignored.
    if (auto* list = reinterpret_cast<MonoArray*>(ReadArgument<MonoObject*>(arguments, fields.lights)))
        for (uintptr_t i = 0; i < mono_array_length(list) && lights.size() < kMaximumLights; ++i)
            lights.push_back(ManagedObjectToNative<Light>(mono_array_get(list, MonoObject*, i)));
    // A distance, limit or layer whose field wasn't found goes in as 0.
    renderer.Render(*camera, lights, ReadArgument<float>(arguments, fields.billboardDistance),
                    ReadArgument<float>(arguments, fields.treeDistance),
                    ReadArgument<float>(arguments, fields.fadeLength),
                    ReadArgument<int32_t>(arguments, fields.fullDetail),
                    ReadArgument<int32_t>(arguments, fields.layer));
}

void RequireTreeShadowCasters(Light* light, Camera* camera)
{
    // The raise reports nothing back to native code, so a caller that goes on to use the light or
    // the camera needs its own test.
    if (light == nullptr || camera == nullptr)
        RaiseNullReferenceException();
}

void CreateTerrainDataForScript(MonoObject* managed)
{
    auto* data = static_cast<TerrainData*>(Object::Produce(kTerrainDataClassID));
    data->Reset();
    // The smallest grid, 33 samples a side, all at 0.
    data->GetHeightmap().SetResolution(0);
    // Bound before the awake call, so the data already has its managed object and its grid when it
    // awakens.
    BindManagedWrapper(managed, *data);
    data->AwakeAfterLoad(kAwakeAfterCopy);
}

MonoObject* GetDetailLayerForScript(TerrainData& data, int xBase, int yBase, int width, int height, int layer)
{
    if (!CheckDetailBlock(xBase, yBase, width, height))
        return nullptr;
    // Rows come first: a block 4 wide and 2 high becomes an int[2,4], in which element [1,3] has
    // the flat index 1 * 4 + 3 = 7.
    uintptr_t lengths[] = { uintptr_t(height), uintptr_t(width) };
    // A two-dimensional array needs an array class of rank 2; the null lower bounds make both
    // dimensions start at 0.
    MonoArray* array =
        mono_array_new_full(mono_domain_get(), mono_array_class_get(mono_get_int32_class(), 2), lengths, nullptr);
    // An empty block returns an array with a zero dimension and doesn't ask the database, as there
    // is no first element to point at.
    if (width > 0 && height > 0)
        data.GetDetailDatabase().GetLayers(xBase, yBase, width, height, layer, mono_array_addr(array, int32_t, 0));
    return reinterpret_cast<MonoObject*>(array);
}

void SetDetailLayerForScript(TerrainData& data, int xBase, int yBase, int width, int height, int layer,
                             MonoObject* counts)
{
    if (counts == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    // This also rules out negative sizes before they are cast to unsigned for the length test
    // below.
    if (!CheckDetailBlock(xBase, yBase, width, height))
        return;
    auto* array = reinterpret_cast<MonoArray*>(counts);
    // mono_array_length gives the product of the dimensions, so the total is compared and not the
    // shape: a 3 x 4 block needs 12 counts.
    if (mono_array_length(array) != uintptr_t(width) * uintptr_t(height))
    {
        RaiseArgumentException("The detail block of %d x %d cells is given %d counts.", width, height,
                               int(mono_array_length(array)));
        return;
    }
    // An empty block still tells the users, as every write does.
    static const int32_t kNone = 0;
    data.GetDetailDatabase().SetLayers(xBase, yBase, width, height, layer,
                                       width > 0 && height > 0 ? mono_array_addr(array, int32_t, 0) : &kNone);
}

MonoObject* GetSupportedDetailLayersForScript(TerrainData& data, int xBase, int yBase, int width, int height)
{
    if (!CheckDetailBlock(xBase, yBase, width, height))
        return nullptr;
    DetailDatabase& details = data.GetDetailDatabase();
    // The same query runs twice: with a null buffer it only counts, then it fills an array of
    // exactly that length. The layers mustn't change between the two calls.
    const int count = details.GetSupportedLayers(xBase, yBase, width, height, nullptr);
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), uintptr_t(count));
    if (count > 0)
        details.GetSupportedLayers(xBase, yBase, width, height, mono_array_addr(array, int32_t, 0));
    return reinterpret_cast<MonoObject*>(array);
}

MonoObject* DetailPrototypesForScript(TerrainData& data)
{
    MonoClass* klass = EngineClass("DetailPrototype");
    const std::vector<DetailPrototype>& prototypes = data.GetDetailDatabase().GetDetailPrototypes();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, prototypes.size());
    // Each element is a new managed object with copied values, so a script that edits one has to
    // assign the array back before the terrain sees the change.
    for (size_t i = 0; i < prototypes.size(); ++i)
        mono_array_setref(array, i, ManagedDetailPrototype(klass, prototypes[i]));
    return reinterpret_cast<MonoObject*>(array);
}

void SetDetailPrototypesForScript(TerrainData& data, MonoObject* prototypes)
{
    std::vector<DetailPrototype> list;
    // The database is reached only when no element was null; otherwise the stored prototypes stay
    // as they are.
    if (ConvertElements(prototypes, list, &NativeDetailPrototype))
        data.GetDetailDatabase().SetDetailPrototypes(list);
}

MonoObject* TreePrototypesForScript(TerrainData& data)
{
    MonoClass* klass = EngineClass("TreePrototype");
    const std::vector<TreePrototype>& prototypes = data.GetTreeDatabase().GetTreePrototypes();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, prototypes.size());
    for (size_t i = 0; i < prototypes.size(); ++i)
    {
        MonoObject* managed = mono_object_new(mono_domain_get(), klass);
        mono_runtime_object_init(managed);
        // The prefab is a reference and is passed as the object itself, while the bend factor
        // below is a value and goes through SetField.
        mono_field_set_value(managed, mono_class_get_field_from_name(klass, "m_Prefab"),
                             NativeObjectToManaged(prototypes[i].prefab));
        SetField(managed, "m_BendFactor", prototypes[i].bendFactor);
        mono_array_setref(array, i, managed);
    }
    return reinterpret_cast<MonoObject*>(array);
}

void SetTreePrototypesForScript(TerrainData& data, MonoObject* prototypes)
{
    std::vector<TreePrototype> list;
    // The prefab is taken by instance ID, so the native game object isn't needed for the
    // conversion.
    if (ConvertElements(prototypes, list, [](MonoObject* managed) {
            TreePrototype prototype;
            prototype.prefab = PPtr<GameObject>(GetManagedInstanceID(GetField<MonoObject*>(managed, "m_Prefab")));
            prototype.bendFactor = GetField<float>(managed, "m_BendFactor");
            return prototype;
        }))
        data.GetTreeDatabase().SetTreePrototypes(list);
}

MonoObject* TreeInstancesForScript(TerrainData& data)
{
    const std::vector<TreeInstance>& trees = data.GetTreeDatabase().GetInstances();
    MonoArray* array = mono_array_new(mono_domain_get(), EngineClass("TreeInstance"), trees.size());
    // The managed array holds the records themselves and not references, so one copy fills it:
    // 1000 trees are 36000 bytes.
    if (!trees.empty())
        memcpy(mono_array_addr_with_size(array, sizeof(TreeInstance), 0), trees.data(),
               trees.size() * sizeof(TreeInstance));
    return reinterpret_cast<MonoObject*>(array);
}

void SetTreeInstancesForScript(TerrainData& data, MonoObject* instances)
{
    auto* array = reinterpret_cast<MonoArray*>(instances);
    // The records are copied into a native vector first, so the database isn't given an address
    // inside the managed heap.
    std::vector<TreeInstance> trees(mono_array_length(array));
    if (!trees.empty())
        memcpy(trees.data(), mono_array_addr_with_size(array, sizeof(TreeInstance), 0),
               trees.size() * sizeof(TreeInstance));
    data.GetTreeDatabase().SetTreeInstances(trees);
}

namespace
{
    // Inside a grid of width × height samples, sizes not negative; in 64 bits so no sum wraps.
    bool BlockInside(int xBase, int yBase, int width, int height, int gridWidth, int gridHeight)
    {
        // On a grid 33 samples wide, a block at 32 with width 1 fits, since 33 <= 33, and one with
        // width 2 doesn't. An empty block at 33 passes as well, because 33 + 0 is still within the
        // limit.
        return xBase >= 0 && yBase >= 0 && width >= 0 && height >= 0 && int64_t(xBase) + width <= gridWidth &&
               int64_t(yBase) + height <= gridHeight;
    }

    const char kHeightsOutOfBounds[] = "Trying to access out-of-bounds terrain height information.";
    const char kAlphamapsOutOfBounds[] = "Trying to access out-of-bounds terrain alphamap information.";

    MonoArray* NewFloatArray(std::initializer_list<uintptr_t> lengths)
    {
        // The runtime wants a pointer to changeable lengths, which an initializer list can't give,
        // hence the copy. The number of lengths is also the rank of the array: 2 for heights, 3
        // for alphamaps.
        std::vector<uintptr_t> sizes(lengths);
        return mono_array_new_full(mono_domain_get(),
                                   mono_array_class_get(mono_get_single_class(), uint32_t(sizes.size())), sizes.data(),
                                   nullptr);
    }
}

MonoObject* GetHeightsForScript(TerrainData& data, int xBase, int yBase, int width, int height)
{
    const Heightmap& map = data.GetHeightmap();
    if (!BlockInside(xBase, yBase, width, height, map.GetWidth(), map.GetHeight()))
    {
        RaiseZiruzException("%s", kHeightsOutOfBounds);
        return nullptr;
    }
    MonoArray* array = NewFloatArray({ uintptr_t(height), uintptr_t(width) });
    // An empty block passes the bounds test and yields an empty array without a read.
    if (width > 0 && height > 0)
        map.GetHeights(xBase, yBase, width, height, mono_array_addr(array, float, 0));
    return reinterpret_cast<MonoObject*>(array);
}

void SetHeightsForScript(TerrainData& data, int xBase, int yBase, int width, int height, MonoObject* heights,
                         bool delayLod)
{
    if (heights == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    Heightmap& map = data.GetHeightmap();
    auto* array = reinterpret_cast<MonoArray*>(heights);
    // The rectangle is tested first, and a failure skips the length test, so a negative width
    // doesn't reach the unsigned product, where -1 would turn into a huge number.
    if (!BlockInside(xBase, yBase, width, height, map.GetWidth(), map.GetHeight()) ||
        mono_array_length(array) != uintptr_t(width) * uintptr_t(height))
    {
        RaiseZiruzException("%s", kHeightsOutOfBounds);
        return;
    }
    // An empty block that passed the checks ends here: no heights are written and the tree
    // positions aren't recalculated.
    if (width == 0 || height == 0)
        return;
    // The heights are written before the tree positions are recalculated, so the trees follow the
    // new ground. A delayed write skips the recalculation, which spares a series of writes from
    // repeating it.
    map.SetHeights(xBase, yBase, width, height, mono_array_addr(array, float, 0), delayLod);
    if (!delayLod)
        data.GetTreeDatabase().RecalculateTreePositions();
}

MonoObject* ComputeDelayedLodForScript(TerrainData& data)
{
    std::vector<int> patches;
    data.GetHeightmap().ComputeDelayedLod(patches);
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), patches.size());
    // The byte count is taken from int32_t while the vector holds int, so the copy relies on both
    // being 32 bits wide.
    if (!patches.empty())
        memcpy(mono_array_addr(array, int32_t, 0), patches.data(), patches.size() * sizeof(int32_t));
    return reinterpret_cast<MonoObject*>(array);
}

MonoObject* SplatPrototypesForScript(TerrainData& data)
{
    MonoClass* klass = EngineClass("SplatPrototype");
    const std::vector<SplatPrototype>& splats = data.GetSplatDatabase().GetSplatPrototypes();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, splats.size());
    // The tile size and offset are value structs, so they can go through SetField by address; the
    // texture is a reference and is passed directly.
    for (size_t i = 0; i < splats.size(); ++i)
    {
        MonoObject* managed = mono_object_new(mono_domain_get(), klass);
        mono_runtime_object_init(managed);
        mono_field_set_value(managed, mono_class_get_field_from_name(klass, "m_Texture"),
                             NativeObjectToManaged(splats[i].texture));
        SetField(managed, "m_TileSize", splats[i].tileSize);
        SetField(managed, "m_TileOffset", splats[i].tileOffset);
        mono_array_setref(array, i, managed);
    }
    return reinterpret_cast<MonoObject*>(array);
}

void SetSplatPrototypesForScript(TerrainData& data, MonoObject* prototypes)
{
    std::vector<SplatPrototype> list;
    // A null element stops the conversion before this lambda runs, so managed is a real object
    // here.
    if (ConvertElements(prototypes, list, [](MonoObject* managed) {
            SplatPrototype splat;
            splat.texture = PPtr<Texture2D>(GetManagedInstanceID(GetField<MonoObject*>(managed, "m_Texture")));
            splat.tileSize = GetField<Vector2f>(managed, "m_TileSize");
            splat.tileOffset = GetField<Vector2f>(managed, "m_TileOffset");
            return splat;
        }))
        data.GetSplatDatabase().SetSplatPrototypes(list);
}

Texture2D* AlphamapTextureForScript(TerrainData& data, int index)
{
    const SplatDatabase& splats = data.GetSplatDatabase();
    // An index outside 0 to count - 1 answers null and raises nothing, unlike the block calls.
    return index >= 0 && index < splats.GetAlphamapCount() ? splats.GetAlphamapTexture(index) : nullptr;
}

MonoObject* GetAlphamapsForScript(TerrainData& data, int x, int y, int width, int height)
{
    const SplatDatabase& splats = data.GetSplatDatabase();
    // Alphamaps are square, so one resolution bounds both axes.
    const int resolution = splats.GetAlphamapResolution();
    if (!BlockInside(x, y, width, height, resolution, resolution))
    {
        RaiseZiruzException("%s", kAlphamapsOutOfBounds);
        return nullptr;
    }
    const size_t layers = splats.GetSplatPrototypes().size();
    // The layer is the last index and so varies fastest. A block 2 wide and 3 high with 4 layers
    // becomes a float[3,2,4] of 24 weights, in which element [1,0,2] has the flat index 1 * 8 + 0
    // * 4 + 2 = 10.
    MonoArray* array = NewFloatArray({ uintptr_t(height), uintptr_t(width), layers });
    // A terrain without splat prototypes gives an array whose last dimension is 0, and nothing is
    // read.
    if (width > 0 && height > 0 && layers > 0)
        splats.GetAlphamaps(x, y, width, height, mono_array_addr(array, float, 0));
    return reinterpret_cast<MonoObject*>(array);
}

void SetAlphamapsForScript(TerrainData& data, int x, int y, int width, int height, MonoObject* weights)
{
    if (weights == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    SplatDatabase& splats = data.GetSplatDatabase();
    const int resolution = splats.GetAlphamapResolution();
    const uintptr_t layers = splats.GetSplatPrototypes().size();
    auto* array = reinterpret_cast<MonoArray*>(weights);
    // Each cell needs one weight for each layer: a 16 x 16 block with 4 layers takes 1024 floats.
    // Without splat prototypes the product is 0, so only an empty array passes.
    if (!BlockInside(x, y, width, height, resolution, resolution) ||
        mono_array_length(array) != uintptr_t(width) * uintptr_t(height) * layers)
    {
        RaiseZiruzException("%s", kAlphamapsOutOfBounds);
        return;
    }
    // An empty block, or a terrain without layers, has passed the checks by now and ends without a
    // write or an exception.
    if (width > 0 && height > 0 && layers > 0)
        splats.SetAlphamaps(x, y, width, height, mono_array_addr(array, float, 0));
}
