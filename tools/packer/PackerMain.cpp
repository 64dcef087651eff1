#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/RegisterAllClasses.h"
#include "tools/packer/SerializedFileWriter.h"
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// packer <description.json> <output> [<description.json> <output> …]: one serialized file per
// scene description.
// packer --bundle raw|lzma <output> <name>=<description.json> …: an asset bundle of the descriptions,
// each packed as the serialized file of that name inside it.
// The class registry gives every class its type tree and the names its fields had in older data.
int main(int argc, char** argv)
{
    const bool bundle = argc >= 2 && std::string(argv[1]) == "--bundle";
    if (bundle ? argc < 5 || (std::string(argv[2]) != "raw" && std::string(argv[2]) != "lzma")
               : argc < 3 || argc % 2 == 0)
    {
        std::fprintf(stderr,
                     "usage: %s <description.json> <output> [<description.json> <output> ...]\n"
                     "       %s --bundle raw|lzma <output> <name>=<description.json> ...\n",
                     argv[0], argv[0]);
        return 2;
    }
    RegisterAllClasses();
    Object::InitializeAllClassTables();
    // Classes register the field names of older data as they are initialised.
    Object::InitializeAllClasses();
    int status = 0;
    if (bundle)
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 4; i < argc; ++i)
        {
            const std::string argument = argv[i];
            const size_t equals = argument.find('=');
            files.push_back(
                { argument.substr(0, equals), equals == std::string::npos ? "" : argument.substr(equals + 1) });
        }
        std::string error;
        if (!PackAssetBundleFile(files, std::string(argv[2]) == "lzma", argv[3], error))
        {
            std::fprintf(stderr, "packer: %s\n", error.c_str());
            status = 1;
        }
    }
    for (int i = 1; !bundle && i + 1 < argc; i += 2)
    {
        std::string error;
        if (!PackSceneFile(argv[i], argv[i + 1], error))
        {
            std::fprintf(stderr, "packer: %s\n", error.c_str());
            status = 1;
        }
    }
    Object::CleanupAllClasses();
    return status;
}
