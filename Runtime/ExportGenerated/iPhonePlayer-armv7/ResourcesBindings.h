#pragma once
#include <string>
#include <vector>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;
class Object;
class TextAsset;

// Assets of the game's resource paths, for scripts. Paths compare in lower case. An entry matches
// when its object's wrapper is of the type, or when it is a game object with a component of the type
// (then that component is the match).

// The object's wrapper when it is of the type, else its game object's component of the type; null
// when neither (and for null).
MonoObject* MatchAssetOfManagedType(Object* object, MonoClass* type);
// A managed Object array of the wrappers.
MonoObject* ToManagedObjectArray(const std::vector<MonoObject*>& objects);
// The first match among the entries of exactly that path; null for none or without a resource
// manager.
MonoObject* LoadResourceForScript(const std::string& path, MonoClass* type);
// A managed Object array of the matches of the path and of every path below it as a folder (every
// entry for an empty path), in table order.
MonoObject* LoadAllResourcesForScript(const std::string& path, MonoClass* type);
// The engine's built-in resource of that name when its wrapper is of the type; else null.
MonoObject* GetBuiltinResourceForScript(MonoClass* type, const std::string& name);
// Unloads the object from memory when it is loaded and stored in a file; the next reference to it
// reads it again.
void UnloadAssetForScript(MonoObject* asset);
// A managed byte array of the text asset's whole content, zero bytes included.
MonoObject* TextAssetBytesForScript(const TextAsset& asset);
