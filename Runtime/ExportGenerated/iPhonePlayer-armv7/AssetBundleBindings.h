#pragma once
#include <string>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;
class AssetBundle;
class Object;

// The natives of the managed AssetBundle and its requests. Assets are found as Resources finds
// them (the wrapper of the type, or a game object's component of it), and each found asset's
// preload range is read first. Main thread.

// A request building a bundle from a copy of the array's bytes; null for a null array.
MonoObject* CreateAssetBundleFromMemoryForScript(MonoObject* bytes);
// The main asset, its dependencies read.
Object* GetMainAssetForScript(AssetBundle& bundle);
// The first match among the entries of the name; null for none.
MonoObject* LoadAssetForScript(AssetBundle& bundle, const std::string& name, MonoClass* type);
// A managed Object array of every match, in container order.
MonoObject* LoadAllAssetsForScript(AssetBundle& bundle, MonoClass* type);
// A request reading the named asset's dependencies in the background (the main asset's for an
// empty name), holding the bundle, the name and the type for its asset.
MonoObject* LoadAssetAsyncForScript(AssetBundle& bundle, const std::string& name, MonoObject* type);
MonoObject* GetCreatedAssetBundleForScript(void* request);
