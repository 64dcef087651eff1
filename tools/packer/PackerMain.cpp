#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/RegisterAllClasses.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "tools/packer/HouseAdsDescription.h"
#include "tools/packer/ScriptTypeTrees.h"
#include "tools/packer/SerializedFileWriter.h"
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // The script assemblies that the descriptions' scripts name, loaded from dataFolder/Managed.
    bool LoadScriptsOfDescriptions(const std::string& dataFolder, int first, int argc, char** argv)
    {
        std::vector<std::string> assemblyNames;
        for (int i = first; i + 1 < argc; i += 2)
        {
            std::string error;
            nlohmann::json scene;
            if (ReadSceneDescriptionFile(argv[i], scene, error))
                CollectScriptAssemblyNames(scene, assemblyNames);
        }
        std::string error;
        if (LoadScriptAssemblies(dataFolder, assemblyNames, &RegisterAllStrippedInternalCalls, error))
            return true;
        std::fprintf(stderr, "packer: %s\n", error.c_str());
        return false;
    }
}

// packer [--scripts <data folder>] <description.json> <output> [<description.json> <output> …]: one
// serialized file per scene description; with --scripts, script components have the fields of their
// script classes, from the assemblies in the data folder's Managed folder.
// packer --bundle raw|lzma <output> <name>=<description.json> …: an asset bundle of the descriptions,
// each packed as the serialized file of that name inside it.
// packer --house-ads <description.json> <output>: the application's house ads, every field filled in.
// The class registry gives every class its type tree and the names its fields had in older data.
int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--house-ads") == 0)
    {
        if (argc != 4)
        {
            std::fprintf(stderr, "usage: %s --house-ads <description.json> <output>\n", argv[0]);
            return 2;
        }
        std::string error;
        if (PackHouseAdsFile(argv[2], argv[3], error))
            return 0;
        std::fprintf(stderr, "packer: %s\n", error.c_str());
        return 1;
    }
    const bool bundle = argc >= 2 && std::strcmp(argv[1], "--bundle") == 0;
    const bool withScripts = argc > 2 && std::strcmp(argv[1], "--scripts") == 0;
    const int first = withScripts ? 3 : 1;
    if (bundle ? argc < 5 || (std::strcmp(argv[2], "raw") != 0 && std::strcmp(argv[2], "lzma") != 0)
               : argc - first < 2 || (argc - first) % 2 != 0)
    {
        std::fprintf(
            stderr,
            "usage: %s [--scripts <data folder>] <description.json> <output> [<description.json> <output> ...]\n"
            "       %s --bundle raw|lzma <output> <name>=<description.json> ...\n"
            "       %s --house-ads <description.json> <output>\n",
            argv[0], argv[0], argv[0]);
        return 2;
    }
    RegisterAllClasses();
    Object::InitializeAllClassTables();
    // Classes register the field names of older data as they are initialised.
    Object::InitializeAllClasses();
    if (withScripts && !LoadScriptsOfDescriptions(argv[2], first, argc, argv))
        return 1;
    int status = 0;
    if (bundle)
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 4; i < argc; ++i)
        {
            const std::string argument = argv[i];
            const size_t equals = argument.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == argument.size())
            {
                std::fprintf(stderr, "packer: %s: a bundle entry is <name>=<description.json>\n", argv[i]);
                return 2;
            }
            files.push_back({ argument.substr(0, equals), argument.substr(equals + 1) });
        }
        std::string error;
        if (!PackAssetBundleFile(files, std::string(argv[2]) == "lzma", argv[3], error))
        {
            std::fprintf(stderr, "packer: %s\n", error.c_str());
            status = 1;
        }
    }
    for (int i = first; !bundle && i + 1 < argc; i += 2)
    {
        std::string error;
        if (!PackSceneFile(argv[i], argv[i + 1], error))
        {
            std::fprintf(stderr, "packer: %s\n", error.c_str());
            status = 1;
        }
    }
    UnloadScriptAssemblies();
    Object::CleanupAllClasses();
    return status;
}
