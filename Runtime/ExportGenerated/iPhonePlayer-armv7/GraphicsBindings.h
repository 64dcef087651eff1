#pragma once
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Vector3.h"

class Camera;
class Material;
class Mesh;
class Renderer;
class RenderTexture;
class Texture;
typedef struct _MonoObject MonoObject;

// The natives of the managed Graphics, GL and RenderTexture beyond plain forwards: the immediate
// draws with the pass a script set up, the saved matrices of GL, and the render buffers scripts pass.

// The mesh drawn now with the last pass a script set up (every sub-mesh for -1), under the matrix
// and the current camera's view; without a pass, an error and nothing drawn; a dead or missing mesh
// raises NullReferenceException.
void DrawMeshNowForScript(Mesh* mesh, const Matrix4x4f& matrix, int materialIndex);
void DrawMeshNowForScript(Mesh* mesh, const Vector3f& position, const Quaternionf& rotation, int materialIndex);

// The opaque managed RenderBuffer: its natives find its fields by name.
struct ScriptRenderBuffer;
struct ScriptDrawMeshTRArguments;
struct ScriptDrawMeshMatrixArguments;

// The renderer's part of a material slot drawn now, under its own placement, with the last pass a
// script set up; without a pass, an error and nothing drawn.
void RenderRendererForScript(Renderer& renderer, int materialIndex);

// GL.Begin's modes (1 lines, 4 triangles, 5 strip, 7 quads) in the device's; any other raises.
void BeginImmediateForScript(int mode);
// The world, view and projection matrices saved together and restored together.
void PushDeviceMatricesForScript();
void PopDeviceMatricesForScript();
// The device's state forgotten and set again, the three matrices kept.
void InvalidateDeviceStateForScript();
Matrix4x4f GetModelViewForScript();
void LoadPixelMatrixForScript();
void ClearForScript(bool clearDepth, bool clearColor, const float color[4]);
// Fills the active target with the camera's skybox, its projection and view left on the device; a
// camera without a skybox draws nothing.
void ClearWithSkyboxForScript(bool clearDepth, Camera* camera);
// The projection in the device's clip conventions; the OpenGL ES devices take it as it is.
Matrix4x4f GetGPUProjectionMatrixForScript(const Matrix4x4f& projection, bool renderIntoTexture);

// RenderBuffer records: the owning render texture (null for the screen) and the surface handle.
void GetRenderBufferForScript(MonoObject* texture, bool depth, ScriptRenderBuffer* record);
void GetActiveRenderBufferForScript(bool depth, ScriptRenderBuffer* record);
// A one-frame renderer of the record's mesh and material on the record's camera, or on every camera
// when it has none; the record's property block is copied.
void QueueMeshDrawForScript(const ScriptDrawMeshTRArguments& arguments, bool castShadows, bool receiveShadows);
void QueueMeshDrawForScript(const ScriptDrawMeshMatrixArguments& arguments, bool castShadows, bool receiveShadows);
// The array's live lights as the device's vertex lights in order, over half the scene's ambient.
void SetupVertexLightsForScript(MonoObject* lights);
void SetRenderBuffersForScript(const ScriptRenderBuffer* color, const ScriptRenderBuffer* depth);
void SetRenderBufferArrayForScript(MonoObject* colors, const ScriptRenderBuffer* depth);

// Render textures made by scripts, and the pool's temporaries.
void CreateRenderTextureForScript(MonoObject* managed);
RenderTexture* GetTemporaryRenderTextureForScript(int width, int height, int depthBits, int format, int readWrite);
// Depth bits to the render texture's depth format (0 none, 1 16-bit, 2 24-bit) and back.
int DepthBitsToFormat(int bits);
int DepthFormatToBits(int format);
bool IsPowerOfTwoSize(const RenderTexture& texture);

// Graphics.Blit through a material and Graphics.BlitMultiTap with the offsets of a Vector2[]; a null
// or dead material is an error and draws nothing.
void BlitMaterialForScript(Texture* source, RenderTexture* destination, Material* material, int pass,
                           bool setRenderTarget);
void BlitMultiTapForScript(Texture* source, RenderTexture* destination, Material* material, MonoObject* offsets);
