#pragma once
#include <string>
#include <vector>

class AssetBundle;
class WWW;
class ZiruzWebStream;

// Turns the decompressed files of a web stream into a loaded bundle: every file opens as a
// serialized file straight from the stream's memory blocks, under its own name. Names must begin
// with "BuildPlayer-" or "CustomAssetBundle", so no bundle can shadow the player's own files, and a
// bundle whose files are loaded already is refused. The name only appears in messages. Null (logged)
// on failure. Main thread.
AssetBundle* LoadAssetBundleFromStream(ZiruzWebStream* stream, const std::string& name);
// A plain ("ZiruzRaw") bundle file: its serialized files are read from the file where they lie,
// under the same rules. Null (logged) on failure.
AssetBundle* LoadUncompressedAssetBundle(const std::string& path);
// The bundle of a finished download, once its web stream has taken every byte; the same bundle
// each time. Null while it downloads.
AssetBundle* LoadAssetBundleFromWWW(WWW& download);

// Names a bundle's serialized files may have: "BuildPlayer-…" or "CustomAssetBundle…".
bool IsAssetBundleFileName(const std::string& name);
// The bundle of serialized files just opened (at least one): the bundle object of the first, or a
// new empty bundle when it has none; it owns the files from now on.
AssetBundle* AttachAssetBundle(const std::vector<std::string>& files);
// Why the bundle cannot be used by this player (its classes, each mismatch warned, or its scripts
// differ); empty when it can.
std::string AssetBundleCompatibilityError(const AssetBundle& bundle, const std::string& name);

// Unloads the bundle's serialized files, with the objects loaded from them when asked, then the
// bundle itself.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
