#pragma once

class SkinnedCloth;
class SkinnedMeshRenderer;
typedef struct _MonoObject MonoObject;

// The natives of the managed SkinnedMeshRenderer beyond plain forwards: the bone list as arrays.

// A new Transform array, one element a stored bone, null where the bone is gone.
MonoObject* GetSkinnedBonesForScript(const SkinnedMeshRenderer& renderer);
// The bone list becomes the array's elements (null ones stay empty); a null array empties it.
void SetSkinnedBonesForScript(SkinnedMeshRenderer& renderer, MonoObject* bones);

// A new ClothSkinningCoefficient array with a copy of the cloth's records.
MonoObject* GetClothCoefficientsForScript(const SkinnedCloth& cloth);
// The records become the array's; an array of another length logs "Number of coefficients must match
// number of vertices!" and changes nothing.
void SetClothCoefficientsForScript(SkinnedCloth& cloth, MonoObject* coefficients);
