/*
 * Runs one bake from the command line: reads the description, then the scene it names relative to
 * the description's folder, and writes the tile set. Wrong arguments exit with 2 and later
 * reported failures with 1, each with a message on stderr. The tile set is written first, so it
 * remains when writing the scene fails.
 */
#include "tools/navbake/NavBake.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace
{
    bool ReadJson(const std::string& path, nlohmann::json& out)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, bad JSON comes back as a discarded value; the stream's state covers
        // a file that did not open.
        out = nlohmann::json::parse(text.str(), nullptr, false);
        if (in && !out.is_discarded())
            return true;
        std::fprintf(stderr, "navbake: %s is not a readable JSON file\n", path.c_str());
        return false;
    }

    std::string FolderOf(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        // "maps/bake.json" gives "maps", and a bare "bake.json" gives ".", so the caller can
        // append a slash and the scene's name.
        return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    }
}

// navbake <bake description.json> <tile set output> [--scene-out <scene description output>]: the
// tile set of the scene the description names; with --scene-out, that scene again with each
// OffMeshLink's m_DtPolyRef set to the connection baked for it, one object a line.
int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--scene-out") == 0))
    {
        std::fprintf(stderr, "usage: navbake <bake description.json> <tile set> [--scene-out <scene.json>]\n");
        return 2;
    }
    nlohmann::json bake, scene;
    if (!ReadJson(argv[1], bake))
        return 1;
    if (!bake.is_object() || !bake.contains("scene") || !bake["scene"].is_string())
    {
        std::fprintf(stderr, "navbake: %s names no \"scene\"\n", argv[1]);
        return 1;
    }
    if (!ReadJson(FolderOf(argv[1]) + "/" + bake["scene"].get<std::string>(), scene))
        return 1;
    NavBakeResult result;
    std::string error;
    if (!BakeNavMesh(bake, scene, result, error))
    {
        std::fprintf(stderr, "navbake: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(result.tileSet.data()), std::streamsize(result.tileSet.size()));
    // Flushing makes buffered write errors show here, and it also fails if the file could not be
    // opened.
    if (!out.flush())
    {
        std::fprintf(stderr, "navbake: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc == 5)
    {
        WriteBackLinkPolygons(scene, result);
        std::ofstream sceneOut(argv[4]);
        // The frame is written by hand so that each object's compact dump gets its own line.
        sceneOut << "{\n  \"objects\": [\n";
        for (size_t i = 0; i < scene["objects"].size(); ++i)
            sceneOut << "    " << scene["objects"][i].dump() << (i + 1 < scene["objects"].size() ? ",\n" : "\n");
        sceneOut << "  ]\n}\n";
        if (!sceneOut.flush())
        {
            std::fprintf(stderr, "navbake: cannot write %s\n", argv[4]);
            return 1;
        }
    }
    return 0;
}
