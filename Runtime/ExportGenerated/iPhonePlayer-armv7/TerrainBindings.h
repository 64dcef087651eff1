#pragma once
#include "math/Vector3.h"

typedef struct _MonoObject MonoObject;
class Camera;
class TerrainData;
class Texture2D;
class TerrainRenderer;
class DetailRenderer;
class Light;
class TreeRenderer;
// The managed RenderArguments, read by its fields' offsets (it holds managed references).
struct TreeRenderArguments;

// The natives of the managed terrain classes beyond plain forwards: the terrain, detail and tree
// renderers' records, made and freed with their managed wrappers, the cameras' cull running the scripts' terrains,
// and the terrain data's detail calls that cross with managed arrays and records.

// Makes every camera's cull call the managed Terrain.CullAllTerrains with its culling mask, when the
// engine assembly has it.
void InstallTerrainScriptBridge();

void ConstructTerrainRendererForScript(MonoObject* wrapper, TerrainData* terrainData, const Vector3f& position,
                                       int lightmapIndex);
// Frees the record (its meshes and materials with it) and clears the wrapper's pointer.
void DisposeTerrainRendererForScript(MonoObject* wrapper);
// Null for null or a disposed wrapper.
TerrainRenderer* TerrainRendererForScript(MonoObject* wrapper);
// A null camera raises NullReferenceException.
void TerrainRenderStep1ForScript(TerrainRenderer& renderer, Camera* camera, int maxLodLevel, float pixelError,
                                 float basemapDistance);
void TerrainRenderStep3ForScript(TerrainRenderer& renderer, Camera* camera, int layer, bool castShadows);

void ConstructDetailRendererForScript(MonoObject* wrapper, TerrainData* terrainData, const Vector3f& position,
                                      int lightmapIndex);
// Frees the record, its meshes and materials, and clears the wrapper's pointer.
void DisposeDetailRendererForScript(MonoObject* wrapper);
// A null camera raises NullReferenceException.
void DetailRenderForScript(DetailRenderer& renderer, Camera* camera, float viewDistance, int layer, float density);

void ConstructTreeRendererForScript(MonoObject* wrapper, TerrainData* terrainData, const Vector3f& position,
                                    int lightmapIndex);
// A null or destroyed terrain data raises NullReferenceException.
// Cleaning up frees the record, its meshes, materials and imposter texture, and clears the pointer.
void CleanupTreeRendererForScript(MonoObject* wrapper);
// A null camera raises NullReferenceException; lights past the 16th are not looked at.
void TreeRenderForScript(TreeRenderer& renderer, const TreeRenderArguments& arguments);
// Raises NullReferenceException for a null light or camera; draws nothing.
void RequireTreeShadowCasters(Light* light, Camera* camera);

// Makes a terrain data object from code, its height map 33 × 33 and flat, and binds the new managed
// object to it.
void CreateTerrainDataForScript(MonoObject* managed);

// The detail layers of a block of cells as an int[height, width], cells of patches without the layer
// zero. A negative size, or a block whose far corner does not fit in an int, raises ArgumentException.
MonoObject* GetDetailLayerForScript(TerrainData& data, int xBase, int yBase, int width, int height, int layer);
// Writes an int[height, width] array of counts at the block; the same checks as reading, and a null
// array raises NullReferenceException.
void SetDetailLayerForScript(TerrainData& data, int xBase, int yBase, int width, int height, int layer,
                             MonoObject* counts);
// The prototypes painted in the patches the block touches, ascending.
MonoObject* GetSupportedDetailLayersForScript(TerrainData& data, int xBase, int yBase, int width, int height);
// Copies of the prototype list as DetailPrototype[], and the list replaced from one; a null element
// raises NullReferenceException "(null)" and changes nothing.
MonoObject* DetailPrototypesForScript(TerrainData& data);
void SetDetailPrototypesForScript(TerrainData& data, MonoObject* prototypes);

// Tree prototypes as TreePrototype[] and back, and the trees as TreeInstance[] (copied as their
// 36-byte records) and back; null elements as for the detail prototypes.
MonoObject* TreePrototypesForScript(TerrainData& data);
void SetTreePrototypesForScript(TerrainData& data, MonoObject* prototypes);
MonoObject* TreeInstancesForScript(TerrainData& data);
void SetTreeInstancesForScript(TerrainData& data, MonoObject* instances);

// Heights of a block as a float[height, width] of 0 … 1; a block outside the height map (or of a
// negative size) raises ZiruzException "Trying to access out-of-bounds terrain height information.".
MonoObject* GetHeightsForScript(TerrainData& data, int xBase, int yBase, int width, int height);
// Writes a float[height, width] block, raising as reading does and for an array of another size;
// without delay, the trees then stand on the new ground.
void SetHeightsForScript(TerrainData& data, int xBase, int yBase, int width, int height, MonoObject* heights,
                         bool delayLod);
// The patches whose delayed error was computed now.
MonoObject* ComputeDelayedLodForScript(TerrainData& data);
// Splat prototypes as SplatPrototype[] and back; null elements as for the detail prototypes.
MonoObject* SplatPrototypesForScript(TerrainData& data);
void SetSplatPrototypesForScript(TerrainData& data, MonoObject* prototypes);
// Null out of range.
Texture2D* AlphamapTextureForScript(TerrainData& data, int index);
// The weights of a block of the alpha maps as a float[height, width, layers], and back; a block
// outside the maps, or an array of another size, raises ZiruzException.
MonoObject* GetAlphamapsForScript(TerrainData& data, int x, int y, int width, int height);
void SetAlphamapsForScript(TerrainData& data, int x, int y, int width, int height, MonoObject* weights);
