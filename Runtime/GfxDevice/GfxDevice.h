#pragma once
#include "Runtime/Utilities/LinkedList.h"

#include "External/zudizider/Library/ShaderErrors.h"
#include "External/zudizider/Library/ValueRefs.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "math/Color.h"
#include <cstdint>
#include <string>
#include <vector>

class GpuProgram;
class MaterialPropertyBlock;

class VBO;
class DynamicVBO;
class Matrix4x4f;
struct IndexBufferData;
struct VertexChannelsSource;

// The engine's one rendering interface. The devices for each GL version derive from it; the base
// keeps what does not depend on the device (statistics, fog parameters, the device's conventions,
// texture identifiers). The rest of the operations join as the rendering subsystems that call
// them are built. Main thread, except CreateTextureID.

typedef int32_t TextureID;

// What every device's render surface records; each device adds its GL objects.
struct RenderSurfaceBase
{
    TextureID textureID = 0; // 0 for a surface without a texture
    int32_t width = 0;
    int32_t height = 0;
    bool colorSurface = true;
    // A render-texture format for colour surfaces, a depth format (0 none, 1 16-bit, 2 24-bit with
    // stencil) for depth surfaces.
    int32_t format = 0;
    uint32_t flags = 0;
};
// Null is the back buffer (or no surface).
typedef RenderSurfaceBase* RenderSurfaceHandle;

enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatARGBFloat = 8,
    kRTFormatRGHalf = 10,
};

enum SurfaceCreateFlags
{
    kSurfaceCreateCubeMap = 1,
    kSurfaceCreateMipmap = 2,
};

enum GfxRenderer
{
    kGfxRendererOpenGLES = 7,
    kGfxRendererOpenGLES20 = 8,
};

enum GfxClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = kGfxClearColor | kGfxClearDepth | kGfxClearStencil,
};

// Mode -1 and floats -1 mean "not known", which forces the next fog call through.
struct GfxFogParams
{
    int32_t mode;
    float color[4];
    float start;
    float end;
    float density;
};

struct GfxDeviceStats
{
    // What ResetFrameStats clears and SaveStats and RestoreStats copy.
    struct Counters
    {
        int32_t renderTargetChanges;
        int32_t vboCount, vboBytes, indexBufferCount, indexBufferBytes;
        int32_t drawCalls, triangles, primitives, vertices;
        int32_t batches, batchedObjects, batchedTriangles, batchedVertices;
        uint64_t drawTime, batchTime;
    };
    Counters counters = {};

    void AddUploadVBO(int32_t bytes)
    {
        ++counters.vboCount;
        counters.vboBytes += bytes;
    }
    void AddUploadIB(int32_t bytes)
    {
        ++counters.indexBufferCount;
        counters.indexBufferBytes += bytes;
    }
    void AddDrawCall(int32_t triangles, int32_t vertices, uint64_t ticks)
    {
        ++counters.drawCalls;
        counters.triangles += triangles;
        counters.vertices += vertices;
        counters.drawTime += ticks;
    }
    void AddBatch(int32_t triangles, int32_t vertices, int32_t objects, uint64_t ticks)
    {
        ++counters.batches;
        counters.batchedObjects += objects;
        counters.batchedTriangles += triangles;
        counters.batchedVertices += vertices;
        counters.batchTime += ticks;
    }
    int32_t screenWidth = 64;
    int32_t screenHeight = 64;
    int32_t screenAntiAliasing = 0;
    // width x height x (4 + (4 + 4) x max(antialiasing, 1)).
    int32_t screenBytes = 64 * 64 * (4 + 8);
    int32_t renderTextureBytes = 0;
    // Seconds since start-up.
    double frameStartTime = 0.0;
    float frameTime = 0.0f;
    bool statsRunning = false;
};

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();

    // Forgets every cached GL state and applies the device's defaults again.
    virtual void InvalidateState() = 0;
    virtual void SetMaxBufferedFrames(int32_t frames) { m_MaxBufferedFrames = frames; }
    // Per-renderer values were written, or a render loop starts: state derived from them is dropped.
    virtual void InvalidatePropertyCache(const void* source, bool) = 0;
    // Flags of GfxClearFlags; colour and depth writes are switched on first.
    virtual void Clear(uint32_t flags, const float color[4], float depth, int32_t stencil) = 0;

    // One state object per distinct description, made on first use and kept for the device's life.
    virtual const DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual const DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual const DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    // Each does nothing when the object (and reference) are the current ones; null only records it.
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    // The value-reference forms resolve each value against the sheet (built-ins, sheet, global sheet),
    // then call the plain operation.
    void SetBlendStateFromProperty(const DeviceBlendState* state, const ZudiziDer::FloatRef& alphaRef,
                                   const ZudiziDer::PropertySheet* properties);
    void SetMaterialFromProperties(const ZudiziDer::ColorRef& ambient, const ZudiziDer::ColorRef& diffuse,
                                   const ZudiziDer::ColorRef& specular, const ZudiziDer::ColorRef& emissive,
                                   const ZudiziDer::FloatRef& shininess, const ZudiziDer::PropertySheet* properties);
    void SetColorFromProperty(const ZudiziDer::ColorRef& color, const ZudiziDer::PropertySheet* properties);
    void EnableFogFromProperties(int32_t mode, const ZudiziDer::FloatRef& start, const ZudiziDer::FloatRef& end,
                                 const ZudiziDer::FloatRef& density, const ZudiziDer::ColorRef& color,
                                 const ZudiziDer::PropertySheet* properties);
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) = 0;
    virtual void SetSRGBWrite(bool) = 0;
    virtual bool GetSRGBWrite() = 0;
    // The user's request to swap front and back faces, combined with the world matrix's mirroring.
    virtual void SetUserBackfaceMode(bool reverse) = 0;

    // Matrices are column-major. Bits 1-2 of the type say how the matrix scales, bit 3 that it mirrors.
    void SetWorldMatrixAndType(const float m[16], uint32_t transformType);
    virtual void SetWorldMatrix(const float m[16]) = 0;
    // Also resets the world matrix to identity.
    virtual void SetViewMatrix(const float m[16]) = 0;
    virtual void SetProjectionMatrix(const float m[16]) = 0;
    virtual void GetWorldViewMatrix(float out[16]) = 0;
    virtual const float* GetWorldMatrix() const = 0;
    virtual const float* GetViewMatrix() const = 0;
    virtual const float* GetProjectionMatrix() const = 0;
    virtual const float* GetDeviceProjectionMatrix() const = 0;
    void SetInverseScale(float invScale);
    // Normal treatment of the world matrix: 0 none, 2 rescale (uniform scale), other values renormalise.
    virtual void SetNormalizationBackface(int32_t normalizeMode, bool mirrored) = 0;
    // Colour material: 0 none, 1 emission, 2 ambient and diffuse.
    virtual void SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial) = 0;
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess) = 0;
    // The vertex colour of meshes without colours.
    virtual void SetColor(const float color[4]) = 0;
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void GetViewport(int32_t out[4]) const = 0;
    virtual void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int32_t out[4]) const = 0;

    // Texture stages of a fixed-function pass; units beyond the stages are disabled when set. Stages
    // that name their texture take it, and their constant colour, from the sheet when they are set.
    virtual TextureCombinersHandle CreateTextureCombiners(int32_t count, const GfxTextureStage* stages,
                                                          const ZudiziDer::PropertySheet* properties) = 0;
    virtual void DeleteTextureCombiners(TextureCombinersHandle& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle combiners, const ZudiziDer::PropertySheet* properties) = 0;
    // Dimension of TextureDimension; texture identifiers are bound as GL texture names.
    virtual void SetTexture(int32_t unit, TextureID texture, int32_t dimension) = 0;
    // Filter 0 point, 1 bilinear, 2 trilinear; wrap 0 repeat, 1 clamp.
    virtual void SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                                  int32_t anisoLevel, bool hasMipMaps) = 0;
    virtual void SetTextureBias(int32_t unit, float bias) = 0;
    virtual void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                                     const float m[16]) = 0;

    // A program from its text; null when the text is not for this device, with the reason in errors.
    virtual GpuProgram* CreateGpuProgram(const std::string& source, ShaderErrors& errors);
    // Null programs mean fixed function. A program's own values and textures come from the sheet (which
    // must live until the next SetShaders) at each draw.
    virtual void SetShaders(GpuProgram* vertex, GpuProgram* fragment, const ZudiziDer::PropertySheet* properties) = 0;
    virtual bool IsShaderActive() const = 0;
    // A renderer's values over its material's, for the next draw only.
    virtual void SetMaterialProperties(const MaterialPropertyBlock& block) = 0;

    virtual void DisableLights(int32_t startIndex) = 0;
    virtual void SetLight(int32_t index, const GfxVertexLight& light) = 0;
    virtual void SetAmbient(const float color[4]) = 0;
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;
    // Deletes the texture and forgets every binding of it.
    virtual void DeleteTexture(TextureID texture) = 0;

    // Geometry given vertex by vertex, drawn at ImmediateEnd. Modes of GfxPrimitiveType.
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int32_t unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(int32_t mode) = 0;
    virtual void ImmediateEnd() = 0;

    // The last step before every draw: chooses the program and uploads matrices and built-in values.
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    // Whether a unit's (or any unit's) coordinate generation reads vertex positions or normals.
    virtual bool IsPositionRequiredForTexGen(int32_t unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(int32_t unit) const = 0;
    virtual bool IsPositionRequiredForTexGenAnyUnit() const = 0;
    virtual bool IsNormalRequiredForTexGenAnyUnit() const = 0;
    // Width and height both at most the capabilities' largest render texture.
    virtual bool IsRenderTargetSizeSupported(int32_t width, int32_t height, int32_t format, int32_t depthFormat) const;
    // A new identifier, never reused, starting at 1; any thread.
    virtual TextureID CreateTextureID();

    // The frame bracket: BeginFrame, rendering, EndFrame, then PresentFrame when it is shown.
    virtual void BeginFrame() = 0;
    virtual void BeginStandaloneFrame(bool) { BeginFrame(); }
    virtual void EndFrame() = 0;
    virtual bool NeedsFrameForStandaloneRender() const = 0;
    virtual void PresentFrame() = 0;
    // False while the device cannot render; the frame is then skipped.
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() { return true; }
    // Blocks until the submitted GL work is done.
    virtual void FinishRendering() = 0;
    // Reads a rectangle of the current target as 8-bit RGBA rows, bottom row first.
    virtual bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32) = 0;

    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveStats();
    virtual void RestoreStats();

    // The current colour target's format when render textures of it are supported, else 0.
    virtual int32_t GetDefaultRTFormat() const { return 0; }
    virtual int32_t GetDefaultHDRRTFormat() const { return 2; }
    // An event of GL.IssuePluginEvent for native rendering plug-ins; there are none here.
    virtual void IssuePluginEvent(int32_t eventID) {}

    // Surfaces of render textures: null when the device cannot make one of that kind and size.
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                         int32_t format, uint32_t flags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                         int32_t depthFormat, uint32_t flags) = 0;
    // Releases the surface and nulls the handle; null does nothing.
    virtual void DestroyRenderSurface(RenderSurfaceHandle& handle) = 0;
    // Makes the surfaces the current targets (a null colour is the back buffer); face is the cube
    // face rendered into, -1 for none.
    virtual void SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  int32_t mipLevel, int32_t face) = 0;
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) const = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() const = 0;
    // Copies a rectangle of the current target into the colour surface's texture at its origin.
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x, int32_t y,
                                       int32_t width, int32_t height) = 0;

    // A new vertex buffer, joined to the device's registry.
    virtual VBO* CreateVBO() = 0;
    // Leaves the registry and destroys the buffer; null does nothing.
    virtual void DeleteVBO(VBO* vbo);
    // The device's one dynamic buffer, made on first use.
    virtual DynamicVBO& GetDynamicVBO() = 0;

    // Static batching: meshes that share one vertex buffer drawn at once, their index ranges
    // joined. A mesh whose indices would overflow the batch's index buffer is refused (logged).
    void BeginStaticBatching(const ChannelAssigns& channels, bool strip);
    void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                         uint32_t firstIndexByte, uint32_t indexCount);
    void EndStaticBatching(VBO& vbo, const float world[16], uint32_t transformType);
    // Indices a static batch holds; each mesh takes up to 3 more for joining strips.
    static constexpr uint32_t GetMaxStaticBatchIndices() { return 0xC000; }
    // Dynamic batching: meshes transformed on the CPU into the dynamic buffer and drawn at once
    // with an identity world matrix. Meshes beyond the reserved room are refused (logged).
    void BeginDynamicBatching(const ChannelAssigns& channels, uint32_t availableChannels, uint32_t maxVertices,
                              uint32_t maxIndices, bool strip);
    void DynamicBatchMesh(const Matrix4x4f& world, const VertexChannelsSource& vertices, uint32_t firstVertex,
                          uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                          uint32_t indexCount);
    void EndDynamicBatching(uint32_t transformType);
    // Skinning on worker threads, one job a mesh, for count meshes at most. A target buffer's
    // vertex stream is mapped as the job's output until EndSkinning, which waits for the jobs and
    // frees their bone matrices. SkinMesh is false, with the request's bone matrices freed, when
    // the target cannot be mapped or count meshes were already given: the caller skins itself.
    void BeginSkinning(int32_t count);
    bool SkinMesh(const SkinningRequest& request, VBO* target);
    void EndSkinning();
    static int32_t GetPrimitiveCount(int32_t indexCount, bool strip);

    int32_t GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLConventions() const { return m_UsesOpenGLConventions; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    int32_t GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }

protected:
    // Joins a new buffer to the registry and hands it back.
    VBO* RegisterVBO(VBO* vbo);

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    int32_t m_Renderer = 0;
    bool m_UsesOpenGLConventions = false;
    bool m_UsesHalfTexelOffset = false;
    int32_t m_MaxBufferedFrames = -1;
    // Buffers still alive are the owners' to delete; the registry only forgets them.
    List<VBO> m_VBOList;

private:
    struct StaticBatch
    {
        bool active = false;
        uint64_t startTicks = 0;
        ChannelAssigns channels;
        uint32_t indexCount = 0, vertexCount = 0, objectCount = 0;
        bool strip = false;
        uint32_t firstVertex = 0, endVertex = 0;
        // Made on the first batch and kept.
        std::vector<uint16_t> indices;
    };
    struct DynamicBatch
    {
        bool active = false;
        uint64_t startTicks = 0;
        ChannelAssigns channels;
        uint32_t availableChannels = 0, stride = 0, maxVertices = 0, maxIndices = 0;
        bool strip = false;
        uint32_t vertexCount = 0, indexCount = 0, objectCount = 0;
        uint8_t* vertexCursor = nullptr;
        uint16_t* indexCursor = nullptr;
        bool chunk = false;
    };
    struct SkinJob
    {
        SkinningRequest request;
        VBO* target;
    };
    StaticBatch m_StaticBatch;
    DynamicBatch m_DynamicBatch;
    // Reserved at BeginSkinning, so that no job's request moves while the job runs.
    std::vector<SkinJob> m_SkinJobs;
    size_t m_SkinJobLimit = 0;
    int m_SkinGroup = -1;
    bool m_Skinning = false;
};

// Set by the vertex-lit render loop while it draws: the 1.1 device may then keep a pass's texture
// stages when the same pass and sheet come again. Main thread.
extern bool gInsideVertexLitDrawing;

// Nanoseconds of a steady clock, the unit of the statistics' times.
uint64_t GetStatsTicks();

// The shell makes the device for the context it created (a 2.0 context gives the 2.0 device);
// null when it has no context or no device for its version.
typedef GfxDevice* (*GfxDeviceFactory)();
void SetGfxDeviceFactory(GfxDeviceFactory factory);

// Creates the one global device through the factory and sets the active colour space: the
// player's when the capabilities allow linear rendering, else gamma. False when no device was made.
bool InitializeGfxDevice(ColorSpace playerColorSpace);
// Deletes the global device; the process's last use of GL comes before it.
void CleanupGfxDevice();
GfxDevice& GetGfxDevice();
GfxDevice* GetGfxDevicePtr();
void SetGfxDevice(GfxDevice* device);

// What presents a finished frame: the shell's render surface. The devices' PresentFrame calls it.
typedef void (*GfxPresentCallback)();
void SetGfxPresentCallback(GfxPresentCallback callback);
void CallGfxPresentCallback();

// The framebuffer that stands for the screen, which the devices bind for on-screen rendering: the
// window system's (0), or the shell's multisampled one while it multisamples.
void SetDefaultFramebuffer(uint32_t framebuffer);
uint32_t GetDefaultFramebuffer();
// What resolves the multisampled screen into the window system's framebuffer and binds that, so
// the frame drawn so far can be read or copied, as samples cannot; false, with nothing done, when
// the screen is not multisampled. The shell's render surface sets it.
typedef bool (*GfxScreenResolveCallback)();
void SetGfxScreenResolveCallback(GfxScreenResolveCallback callback);
// Resolves the screen when the bound framebuffer is the multisampled default one; whether it did,
// the devices then binding the default framebuffer again after their read.
bool ResolveScreenForReading(uint32_t boundFramebuffer);

// Depth format of a render texture from depth bits: 0 none (bits <= 0), 1 for 16 bits or fewer, 2 above.
int32_t DepthBufferFormatFromBits(int32_t bits);
