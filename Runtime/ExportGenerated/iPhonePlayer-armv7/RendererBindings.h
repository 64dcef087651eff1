#pragma once

class Renderer;
typedef struct _MonoObject MonoObject;

// The natives of the managed Renderer beyond plain forwards: the material slots as arrays, and the
// per-renderer material copies.

// Every slot's own copy (made where the slot holds a shared material), in a new array.
MonoObject* GetInstantiatedMaterialsForScript(Renderer& renderer);
// The slots as stored, null where a material is gone.
MonoObject* GetSharedMaterialsForScript(const Renderer& renderer);
// Slot 0 takes the material's instance ID (0 for null), the count raised to 1 when it was 0.
void SetFirstMaterialForScript(Renderer& renderer, MonoObject* material);
// The count becomes the array's length; a null array raises NullReferenceException.
void SetMaterialsForScript(Renderer& renderer, MonoObject* materials);
// The material count raised to index + 1 when smaller; a negative index is refused with an error.
// A null block removes the renderer's own.
void SetPropertyBlockForScript(Renderer& renderer, MonoObject* properties);
void SetSubsetIndexForScript(Renderer& renderer, int index, int subMesh);
