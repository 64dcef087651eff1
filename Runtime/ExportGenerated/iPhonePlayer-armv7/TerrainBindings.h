#pragma once
#include "math/Vector3.h"

typedef struct _MonoObject MonoObject;
class Camera;
class TerrainData;
class TerrainRenderer;
class DetailRenderer;

// The natives of the managed terrain classes beyond plain forwards: the terrain renderer's record,
// and the detail renderer's, made and freed with their managed wrappers, and the cameras' cull running the scripts' terrains.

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
