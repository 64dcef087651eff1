#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/RegisterAllClasses.h"
#include "tools/packer/SerializedFileWriter.h"
#include <cstdio>

// packer <description.json> <output> [<description.json> <output> …]: one serialized file per
// scene description. The class registry gives every class its type tree and the names its
// fields had in older data.
int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0)
    {
        std::fprintf(stderr, "usage: %s <description.json> <output> [<description.json> <output> ...]\n", argv[0]);
        return 2;
    }
    RegisterAllClasses();
    Object::InitializeAllClassTables();
    // Classes register the field names of older data as they are initialised.
    Object::InitializeAllClasses();
    int status = 0;
    for (int i = 1; i + 1 < argc; i += 2)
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
