#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class TypeTree;
typedef void InternalCallRegistrar();

// Script components are described by the type trees the engine generates for their compiled
// script classes, so the packer needs the script runtime with the game's assemblies, loaded as the
// player loads them: a script manager listing them, read from the data folder's Managed folder.

// Starts the runtime on dataFolder/Managed with the internal calls of the registrar (script
// constructors run while trees are made) and loads the engine assembly and the named script
// assemblies; false with a message.
bool LoadScriptAssemblies(const std::string& dataFolder, const std::vector<std::string>& assemblyNames,
                          InternalCallRegistrar* registerInternalCalls, std::string& error);
// Whether LoadScriptAssemblies has run.
bool HasScriptAssemblies();
// The assembly names that the script descriptions (class "MonoScript") of a scene description name.
void CollectScriptAssemblyNames(const nlohmann::json& scene, std::vector<std::string>& assemblyNames);
// The type tree of a script component of the script that scriptFields ("m_ClassName", "m_Namespace",
// "m_AssemblyName") describe, with the script class's fields, and the bytes of a freshly made
// component of it (its fields as the class's constructor leaves them); false with a message when the
// class is not found or is not a script.
bool GenerateScriptComponentTypeTree(const nlohmann::json& scriptFields, TypeTree& tree, std::vector<uint8_t>& defaults,
                                     std::string& error);
// Stops the runtime, when it was started.
void UnloadScriptAssemblies();
