#pragma once
#include <string>
#include <vector>

class AssetBundle;
class ZiruzWebStream;

// Turns the decompressed files of a web stream into a loaded bundle: every file opens as a
// serialized file straight from the stream's memory blocks, under its own name. Names must begin
// with "BuildPlayer-" or "CustomAssetBundle", so no bundle can shadow the player's own files, and a
// bundle whose files are loaded already is refused. The name only appears in messages. Null (logged)
// on failure. Main thread.
AssetBundle* LoadAssetBundleFromStream(ZiruzWebStream* stream, const std::string& name);

// Names a bundle's serialized files may have: "BuildPlayer-…" or "CustomAssetBundle…".
bool IsAssetBundleFileName(const std::string& name);
// The bundle of serialized files just opened (at least one): the bundle object of the first, or a
// new empty bundle when it has none; it owns the files from now on.
AssetBundle* AttachAssetBundle(const std::vector<std::string>& files);
// False (each mismatch warned) when a class in the bundle was written with another serialization.
bool CheckAssetBundleClassCompatibility(const AssetBundle& bundle);

// Unloads the bundle's serialized files, with the objects loaded from them when asked, then the
// bundle itself.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
