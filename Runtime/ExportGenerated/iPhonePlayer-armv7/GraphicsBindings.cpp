/*
 * Carries script drawing calls to the graphics device: immediate and queued mesh draws, matrix
 * stacks, clears, render targets and blits. Immediate draws depend on an earlier material pass,
 * whose channels they fetch first, and they put the device's view and world matrices back
 * afterwards. Queued draws instead build a renderer from a managed record and hand it to a
 * camera's queue. Managed records are read and written through field offsets looked up by name, so
 * their native types are never dereferenced as structs. The matrix stacks are shared by all
 * callers, and pushes and pops must pair up. Bad input is logged, raised as an exception or
 * ignored, depending on the call.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GraphicsBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ShaderBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawMesh.h"
#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstring>
#include <vector>
#include <mono/metadata/object.h>

namespace
{
    const char kGraphicsBindingsFile[] = "Runtime/ExportGenerated/iPhonePlayer-armv7/GraphicsBindings.cpp";

    // GL's saved matrices, one stack each, as PushMatrix and PopMatrix keep them.
    MatrixStack g_WorldStack, g_ViewStack, g_ProjectionStack;

    // Copies the 16 floats out of the device's storage. A saved matrix has to be such a copy,
    // since a kept pointer could show the new values once the device's matrix is set again.
    Matrix4x4f FromDevice(const float* m)
    {
        Matrix4x4f matrix;
        std::memcpy(matrix.GetPtr(), m, sizeof(float) * 16);
        return matrix;
    }

    // Loads the device from the current entry of each stack and leaves the stacks as they are.
    // View is set before world, the order used wherever this code restores both.
    void RestoreFromStacks(GfxDevice& device)
    {
        device.SetViewMatrix(g_ViewStack.GetMatrix().GetPtr());
        device.SetWorldMatrix(g_WorldStack.GetMatrix().GetPtr());
        device.SetProjectionMatrix(g_ProjectionStack.GetMatrix().GetPtr());
    }

    // A RenderBuffer's two fields, found by name: the managed layout is the runtime's, not a word pair.
    struct RenderBufferFields
    {
        // Byte offsets from the start of the unboxed record, with the object header already taken
        // off.
        int texture, surface;
    };

    // The fields of a queued mesh draw's record, found by name; the two records differ only in
    // their placement (a rotation and a position, or a matrix).
    struct DrawMeshFields
    {
        // Byte offsets into the unboxed record; -1 marks a field the record's class does not have,
        // and such an offset must not be read.
        int properties, material, mesh, camera, layer, submeshIndex;
        int rotation, position, matrix;
    };

    // Looks the offsets up once per record kind and keeps them for as long as the engine assembly
    // image stays the same. The bool doubles as the cache index: 0 for rotation and position, 1
    // for the matrix form. The returned reference points into the static cache, so its contents
    // change if a later call sees another image.
    const DrawMeshFields& FindDrawMeshFields(const char* className, bool byMatrix)
    {
        static DrawMeshFields fields[2];
        static MonoImage* found[2] = {};
        MonoImage* image = GetEngineAssemblyImage();
        // Comparing the image, not just a "done" flag, forces a new lookup after the assembly has
        // been loaded again, when old offsets might no longer hold.
        if (found[byMatrix] == image)
            return fields[byMatrix];
        MonoClass* klass = mono_class_from_name(image, "VarurIzorov", className);
        const auto offset = [klass](const char* name) {
            // Mono counts a field's offset from the start of the boxed object, header included,
            // while the record here is the bare value. With the 8-byte header of a 32-bit build, a
            // field reported at 12 lies at byte 4 of the record.
            MonoClassField* field = mono_class_get_field_from_name(klass, name);
            return field != nullptr ? int(mono_field_get_offset(field)) - int(sizeof(MonoObject)) : -1;
        };
        fields[byMatrix] = { offset("properties"), offset("material"), offset("mesh"),
                             offset("camera"),     offset("layer"),    offset("submeshIndex"),
                             offset("rotation"),   offset("position"), offset("matrix") };
        // Marked as found only after the offsets are filled in, so the cache test cannot accept an
        // entry that was not written yet.
        found[byMatrix] = image;
        return fields[byMatrix];
    }

    // Copies bytes instead of casting the address, which avoids any demand on alignment and any
    // aliasing trouble. The caller vouches that the offset is not -1 and that T has the field's
    // size.
    template<class T>
    T ReadField(const void* record, int offset)
    {
        T value;
        std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof(value));
        return value;
    }

    // Shared end of both queue calls: the placement arrives as a finished matrix, and everything
    // else is read from the record by offset.
    void QueueMeshDraw(const void* record, const DrawMeshFields& fields, const Matrix4x4f& matrix, bool castShadows,
                       bool receiveShadows)
    {
        Mesh* mesh = ManagedObjectToNative<Mesh>(ReadField<MonoObject*>(record, fields.mesh));
        Material* material = ManagedObjectToNative<Material>(ReadField<MonoObject*>(record, fields.material));
        Camera* camera = ManagedObjectToNative<Camera>(ReadField<MonoObject*>(record, fields.camera));
        // The renderer is allocated here and handed over to the queue below; this function does
        // not touch or delete it afterwards.
        IntermediateRenderer* renderer =
            new IntermediateRenderer(matrix, mesh, PPtr<Material>(material), ReadField<int32_t>(record, fields.layer),
                                     castShadows, receiveShadows, ReadField<int32_t>(record, fields.submeshIndex));
        // The property block is attached before the renderer is queued. Without a block the
        // renderer simply keeps none.
        if (const MaterialPropertyBlock* properties =
                PropertyBlockForScript(ReadField<MonoObject*>(record, fields.properties)))
            renderer->SetPropertyBlock(*properties);
        AddIntermediateRenderer(renderer, camera);
    }

    // Looked up anew on each call, with no cache, so the offsets always belong to the engine
    // assembly loaded now.
    RenderBufferFields BufferFields()
    {
        MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "RenderBuffer");
        const int header = int(sizeof(MonoObject));
        return { int(mono_field_get_offset(mono_class_get_field_from_name(klass, "m_RenderTexture"))) - header,
                 int(mono_field_get_offset(mono_class_get_field_from_name(klass, "m_BufferPtr"))) - header };
    }

    // Gives null when the record holds no render texture, which the callers take to mean the
    // screen.
    RenderTexture* BufferTexture(const ScriptRenderBuffer* record)
    {
        MonoObject* texture;
        std::memcpy(&texture, reinterpret_cast<const char*>(record) + BufferFields().texture, sizeof(texture));
        return ManagedObjectToNative<RenderTexture>(texture);
    }

    // The surface handle is copied out bit for bit; nothing here checks that it still belongs to
    // the record's texture.
    RenderSurfaceHandle BufferSurface(const ScriptRenderBuffer* record)
    {
        RenderSurfaceHandle surface;
        std::memcpy(&surface, reinterpret_cast<const char*>(record) + BufferFields().surface, sizeof(surface));
        return surface;
    }

    void FillBuffer(ScriptRenderBuffer* record, MonoObject* texture, RenderSurfaceHandle surface)
    {
        const RenderBufferFields fields = BufferFields();
        // The texture is a managed reference, so it is stored through the collector's write
        // barrier: the record may lie inside a managed object or array. The surface handle is
        // native data and a plain copy is enough.
        mono_gc_wbarrier_generic_store(reinterpret_cast<char*>(record) + fields.texture, texture);
        std::memcpy(reinterpret_cast<char*>(record) + fields.surface, &surface, sizeof(surface));
    }

    // Colour and depth from render textures, or both from the screen; a mix is refused.
    bool CheckBufferMix(RenderTexture* color, RenderTexture* depth)
    {
        if (color != nullptr && depth == nullptr)
        {
            ErrorStringAt("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to "
                          "set depth buffer from the screen.",
                          kGraphicsBindingsFile, __LINE__);
            return false;
        }
        if (color == nullptr && depth != nullptr)
        {
            ErrorStringAt("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to "
                          "set color buffer from the screen.",
                          kGraphicsBindingsFile, __LINE__);
            return false;
        }
        // Two textures or two nulls pass. The caller therefore needs to test only one of them to
        // know whether the screen is meant.
        return true;
    }
}

void DrawMeshNowForScript(Mesh* mesh, const Matrix4x4f& matrix, int materialIndex)
{
    // The channels come from the script's last SetPass and say which vertex data the shader wants.
    // This test runs before the mesh test, so with both missing the script gets the log line and
    // no exception.
    const ChannelAssigns* channels = GetScriptPassChannels();
    if (channels == nullptr)
    {
        ErrorStringAt("DrawMesh requires material.SetPass before!", kGraphicsBindingsFile, __LINE__);
        return;
    }
    if (mesh == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Both matrices are saved before anything is set, because the draw replaces them and later
    // drawing by the script expects its own.
    const Matrix4x4f view = FromDevice(device.GetViewMatrix());
    const Matrix4x4f world = FromDevice(device.GetWorldMatrix());
    // The current camera's view is used in place of whatever view the device holds; with no
    // current camera the device's view stays in force.
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    device.SetWorldMatrix(matrix.GetPtr());
    DrawMeshRaw(*channels, *mesh, materialIndex);
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
}

void DrawMeshNowForScript(Mesh* mesh, const Vector3f& position, const Quaternionf& rotation, int materialIndex)
{
    Matrix4x4f matrix;
    // Builds a matrix from translation and rotation only, so this form draws the mesh at its own
    // size; scaling needs the matrix form.
    matrix.SetTR(position, rotation);
    DrawMeshNowForScript(mesh, matrix, materialIndex);
}

void QueueMeshDrawForScript(const ScriptDrawMeshTRArguments& arguments, bool castShadows, bool receiveShadows)
{
    const DrawMeshFields& fields = FindDrawMeshFields("Internal_DrawMeshTRArguments", false);
    Matrix4x4f matrix;
    // Only the position and rotation offsets are read here; this record kind has no matrix field
    // to read.
    matrix.SetTR(ReadField<Vector3f>(&arguments, fields.position), ReadField<Quaternionf>(&arguments, fields.rotation));
    QueueMeshDraw(&arguments, fields, matrix, castShadows, receiveShadows);
}

void QueueMeshDrawForScript(const ScriptDrawMeshMatrixArguments& arguments, bool castShadows, bool receiveShadows)
{
    const DrawMeshFields& fields = FindDrawMeshFields("Internal_DrawMeshMatrixArguments", true);
    // The class name and the flag must agree: true selects the cache slot for the matrix record,
    // and a mismatch would store one record's offsets as the other's.
    QueueMeshDraw(&arguments, fields, ReadField<Matrix4x4f>(&arguments, fields.matrix), castShadows, receiveShadows);
}

void RenderRendererForScript(Renderer& renderer, int materialIndex)
{
    const ChannelAssigns* channels = GetScriptPassChannels();
    if (channels == nullptr)
    {
        ErrorStringAt("Render requires material.SetPass before!", kGraphicsBindingsFile, __LINE__,
                      renderer.GetInstanceID());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = FromDevice(device.GetViewMatrix());
    const Matrix4x4f world = FromDevice(device.GetWorldMatrix());
    const TransformInfo& placement = renderer.GetTransformInfo();
    // Places the object with the renderer's own transform, so unlike the mesh calls above no
    // matrix comes from the script.
    SetupObjectMatrix(placement.worldMatrix, placement.transformType);
    // A valid material slot is translated into the mesh subset it draws; any other number is
    // passed on unchanged as the subset. With two materials, 0 and 1 are translated, while 2 or -1
    // goes through as it is.
    const bool slot = materialIndex >= 0 && materialIndex < renderer.GetMaterialCount();
    renderer.Render(slot ? renderer.GetSubsetIndex(materialIndex) : materialIndex, *channels);
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
}

void BeginImmediateForScript(int mode)
{
    int primitive;
    // The accepted numbers are OpenGL's own: 1 lines, 4 triangles, 5 triangle strip, 7 quads. Any
    // other mode raises and returns before the device is told to begin.
    switch (mode)
    {
    case 1: primitive = kPrimitiveLines; break;
    case 4: primitive = kPrimitiveTriangles; break;
    case 5: primitive = kPrimitiveTriangleStripDeprecated; break;
    case 7: primitive = kPrimitiveQuads; break;
    default: RaiseZiruzException("Invalid mode for GL.Begin"); return;
    }
    GetGfxDevice().ImmediateBegin(primitive);
}

void PushDeviceMatricesForScript()
{
    const GfxDevice& device = GetGfxDevice();
    // The three stacks are pushed and popped together, so they always have the same depth; pushing
    // just one of them would pair matrices from different moments.
    g_ViewStack.Push(FromDevice(device.GetViewMatrix()));
    g_WorldStack.Push(FromDevice(device.GetWorldMatrix()));
    g_ProjectionStack.Push(FromDevice(device.GetProjectionMatrix()));
}

void PopDeviceMatricesForScript()
{
    // The pops come first, and only then is the device loaded from what the stacks now hold.
    g_ViewStack.Pop();
    g_WorldStack.Pop();
    g_ProjectionStack.Pop();
    RestoreFromStacks(GetGfxDevice());
}

void InvalidateDeviceStateForScript()
{
    GfxDevice& device = GetGfxDevice();
    // The matrices are read before the invalidation and written back after it, so the script keeps
    // its transforms while the rest of the device's cached state is dropped.
    const DeviceMatrices saved = SaveDeviceMatrices(device);
    device.InvalidateState();
    RestoreDeviceMatrices(device, saved);
}

Matrix4x4f GetModelViewForScript()
{
    Matrix4x4f modelView;
    GetGfxDevice().GetWorldViewMatrix(modelView.GetPtr());
    return modelView;
}

void LoadPixelMatrixForScript()
{
    // The size comes from the current camera's viewport in pixels. With no camera being rendered
    // the call leaves the matrices alone.
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        LoadPixelMatrix(camera->GetPixelViewportRect(), GetGfxDevice(), true, false);
}

void ClearForScript(bool clearDepth, bool clearColor, const float color[4])
{
    // Stencil goes along with depth: clearing depth alone is not possible through this call.
    // Asking for colour only yields just the colour flag, and asking for neither makes no device
    // call.
    const uint32_t flags =
        (clearColor ? uint32_t(kGfxClearColor) : 0u) | (clearDepth ? uint32_t(kGfxClearDepth | kGfxClearStencil) : 0u);
    if (flags != 0)
        GetGfxDevice().Clear(flags, color, 1.0f, 0);
}

void ClearWithSkyboxForScript(bool clearDepth, Camera* camera)
{
    if (camera == nullptr)
        return;
    // Without a skybox material nothing happens at all: depth is not cleared and the matrices are
    // not changed.
    Material* skybox = camera->GetSkyboxMaterial();
    if (skybox == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // The camera's projection and view are put on the device for the sky and stay there after the
    // call.
    device.SetProjectionMatrix(camera->GetProjectionMatrix().GetPtr());
    device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    if (clearDepth)
    {
        // The colour is only there to fill the parameter; the flags leave the colour buffer
        // untouched.
        const float none[4] = { 0, 0, 0, 0 };
        device.Clear(kGfxClearDepth | kGfxClearStencil, none, 1.0f, 0);
    }
    Skybox::RenderSkybox(skybox, *camera);
}

Matrix4x4f GetGPUProjectionMatrixForScript(const Matrix4x4f& projection, bool)
{
    // Both OpenGL ES devices use GL's clip space, in a render texture as on the screen.
    return projection;
}

void GetRenderBufferForScript(MonoObject* texture, bool depth, ScriptRenderBuffer* record)
{
    RenderTexture* rt = ManagedObjectToNative<RenderTexture>(texture);
    if (rt == nullptr)
    {
        FillBuffer(record, nullptr, nullptr);
        return;
    }
    // The texture has to be created before its surfaces are asked for, so a texture not yet used
    // is created on this first request.
    if (!rt->IsCreated())
        rt->Create();
    FillBuffer(record, texture, depth ? rt->GetDepthSurfaceHandle() : rt->GetColorSurfaceHandle());
}

void GetActiveRenderBufferForScript(bool depth, ScriptRenderBuffer* record)
{
    // No active render texture means the screen, recorded as a null texture with a null surface.
    // SetRenderBuffersForScript recognises that pair and goes back to the screen.
    RenderTexture* rt = RenderTexture::GetActive();
    if (rt == nullptr)
    {
        FillBuffer(record, nullptr, nullptr);
        return;
    }
    const GfxDevice& device = GetGfxDevice();
    // The surfaces are taken from the device, not from the texture, so the record shows what is
    // bound at this moment. For colour it is surface 0.
    FillBuffer(record, NativeObjectToManaged(rt),
               depth ? device.GetActiveRenderDepthSurface() : device.GetActiveRenderColorSurface(0));
}

void SetRenderBuffersForScript(const ScriptRenderBuffer* color, const ScriptRenderBuffer* depth)
{
    RenderTexture* colorTexture = BufferTexture(color);
    RenderTexture* depthTexture = BufferTexture(depth);
    if (!CheckBufferMix(colorTexture, depthTexture))
        return;
    // After the mix check a null colour texture implies a null depth texture too, so this is the
    // way back to the screen.
    if (colorTexture == nullptr)
    {
        RenderTexture::SetActive(nullptr);
        return;
    }
    // Width and height come from the colour texture even when the depth surface belongs to another
    // one.
    RenderTexture::SetActiveTargets(BufferSurface(color), BufferSurface(depth), colorTexture, colorTexture->GetWidth(),
                                    colorTexture->GetHeight(), 0, -1, 0);
}

void SetRenderBufferArrayForScript(MonoObject* colors, const ScriptRenderBuffer* depth)
{
    MonoArray* array = reinterpret_cast<MonoArray*>(colors);
    const int count = ManagedArrayLengthOrZero(array);
    // One to four buffers are accepted; an empty array is refused with the same message as one of
    // five.
    if (count < 1 || count > 4)
    {
        ErrorStringAt("Invalid color buffer count for SetRenderTarget", kGraphicsBindingsFile, __LINE__);
        return;
    }
    // The element size is asked of Mono because the native record type does not tell the managed
    // layout. The address points into the array itself, so no copy is made.
    const int size = mono_array_element_size(mono_object_get_class(colors));
    const char* elements = mono_array_addr_with_size(array, size, 0);
    // The device takes one colour surface; the first buffer decides the target.
    SetRenderBuffersForScript(reinterpret_cast<const ScriptRenderBuffer*>(elements), depth);
}

void CreateRenderTextureForScript(MonoObject* managed)
{
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kRenderTextureClassID));
    // Order matters: defaults are set first, the managed object is bound next, and the texture is
    // awakened last, when it is complete and already has its wrapper.
    texture->Reset();
    BindManagedWrapper(managed, *texture);
    texture->AwakeAfterLoad(kAwakeAfterCopy);
}

RenderTexture* GetTemporaryRenderTextureForScript(int width, int height, int depthBits, int format, int readWrite)
{
    // The script gives depth in bits, while the buffer manager takes a format number: 24 bits are
    // passed as 2, 16 as 1 and 0 as 0.
    return GetRenderBufferManager().GetTempBuffer(width, height, DepthBitsToFormat(depthBits), format, false, false,
                                                  readWrite);
}

// Rounds a request up to the next depth format: 1 to 16 bits give 1, anything above gives 2, and
// zero or less means no depth buffer. So 17 becomes 2, which DepthFormatToBits reports as 24.
int DepthBitsToFormat(int bits) { return bits <= 0 ? 0 : bits <= 16 ? 1 : 2; }

int DepthFormatToBits(int format)
{
    static const int kBits[] = { 0, 16, 24 };
    // The range test guards the table; a format outside 0 to 2 reads as no depth bits.
    return format >= 0 && format <= 2 ? kBits[format] : 0;
}

bool IsPowerOfTwoSize(const RenderTexture& texture)
{
    // A power of two has a single bit set, so clearing its lowest set bit leaves 0: 256 & 255 is
    // 0, while 300 & 299 is 296. Sizes of zero or less count as powers of two.
    auto powerOfTwo = [](int n) { return n <= 0 || (n & (n - 1)) == 0; };
    return powerOfTwo(texture.GetWidth()) && powerOfTwo(texture.GetHeight());
}

void BlitMaterialForScript(Texture* source, RenderTexture* destination, Material* material, int pass,
                           bool setRenderTarget)
{
    // The material is needed as a reference further on, so null is logged and nothing is drawn.
    // Source and destination are passed on unchecked here.
    if (material == nullptr)
    {
        ErrorStringAt("Graphics.Blit: material is null", "Runtime/ExportGenerated/iPhonePlayer-armv7/Graphics", 0);
        return;
    }
    ImageFilters::Blit(source, destination, *material, pass, setRenderTarget);
}

void SetupVertexLightsForScript(MonoObject* lights)
{
    MonoArray* array = reinterpret_cast<MonoArray*>(lights);
    const int count = ManagedArrayLengthOrZero(array);
    std::vector<Light*> live;
    live.reserve(size_t(count));
    // Entries without a live native light are dropped and the rest close up, so the device sees a
    // list without gaps in the array's order.
    for (int i = 0; i < count; ++i)
        if (Light* light = ManagedObjectToNative<Light>(mono_array_get(array, MonoObject*, i)))
            live.push_back(light);
    // Ambient light is set even when the list is empty; without render settings it stays as it
    // was.
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    SetupVertexLights(int(live.size()), live.data());
}

void BlitMultiTapForScript(Texture* source, RenderTexture* destination, Material* material, MonoObject* offsets)
{
    if (material == nullptr)
    {
        ErrorStringAt("Graphics.BlitMultiTap: material is null", "Runtime/ExportGenerated/iPhonePlayer-armv7/Graphics",
                      0);
        return;
    }
    MonoArray* array = reinterpret_cast<MonoArray*>(offsets);
    const int count = array != nullptr ? int(mono_array_length(array)) : 0;
    // An offset is two floats, 8 bytes, so the managed array can be read in place as Vector2f. For
    // a null or empty array no element address is taken; the pointer is null and the count 0.
    const Vector2f* first =
        count > 0 ? reinterpret_cast<const Vector2f*>(mono_array_addr_with_size(array, 8, 0)) : nullptr;
    ImageFilters::BlitMultiTap(source, destination, *material, count, first);
}
