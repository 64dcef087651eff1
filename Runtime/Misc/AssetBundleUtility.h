#pragma once
#include <string>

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

// Unloads the bundle's serialized files, with the objects loaded from them when asked, then the
// bundle itself.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
