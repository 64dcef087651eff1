/*
 * Turns a navigation mesh description into the bytes of a NavMesh object. The tile set file is
 * read and checked before an engine object is made; that object is then filled and written out
 * through its own transfer.
 */
#include "tools/packer/NavMeshDescription.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/packer/FileContents.h"
#include "tools/packer/JsonChecks.h"
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
    // A tile set larger than this is no scene's.
    const size_t kMaxTileSetBytes = size_t(256) << 20;

    // Engine objects have to leave through the object registry, so the unique_ptr must not fall
    // back on a plain delete.
    struct NavMeshDeleter
    {
        void operator()(NavMesh* mesh) const { Object::DestroyAndUnregister(mesh); }
    };
}

bool PackNavMeshDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error)
{
    std::string unknown;
    if (!description.is_object() || FindUnknownKey(description, { "name", "file" }, unknown) ||
        !description.contains("file") || !description["file"].is_string() ||
        (description.contains("name") && !description["name"].is_string()))
    {
        // An empty unknown means that the key check passed and a value is missing or of the wrong
        // type.
        error = unknown.empty() ? "a navigation mesh needs a \"file\" name and may have a \"name\""
                                : "unknown key '" + unknown + "' in the navigation mesh";
        return false;
    }
    const std::string path = description["file"].get<std::string>();
    std::string contents;
    if (!ReadFileContents(path, kMaxTileSetBytes, contents, error))
        return false;
    // Points into contents, which therefore has to stay alive and unchanged until SetMeshData has
    // run.
    const auto* bytes = reinterpret_cast<const uint8_t*>(contents.data());
    if (!NavMeshData::IsValidTileSet(bytes, contents.size()))
    {
        error = path + " is not a navigation tile set";
        return false;
    }
    std::unique_ptr<NavMesh, NavMeshDeleter> mesh(static_cast<NavMesh*>(Object::Produce(kNavMeshClassID)));
    // Brings the new object to its default state before the name and data go in; a later Reset
    // could undo them.
    mesh->Reset();
    mesh->SetName(description.value("name", std::string()));
    mesh->SetMeshData(bytes, contents.size());
    dynamic_array<uint8_t> written;
    WriteObjectToVector(*mesh, written, kTransferFromFile);
    out.assign(written.begin(), written.end());
    return true;
}
