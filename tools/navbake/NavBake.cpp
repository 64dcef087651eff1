/*
 * Turns the JSON objects a bake description names into one serialized Detour tile. BakeNavMesh
 * indexes the scene by identifier, gathers world-space triangles and links, runs Recast's stages
 * on them and hands the polygons to Detour. It then adds the finished tile to a temporary Detour
 * mesh to learn which polygon each link received. Helpers report failure with a bool and an error
 * string, and the first failure ends the bake. The index holds pointers into the scene, so the
 * scene must not change during a bake; WriteBackLinkPolygons edits it afterwards.
 */
#include "tools/navbake/NavBake.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "tools/packer/MeshDescription.h"
#include "tools/packer/MeshPrimitives.h"
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
    // Equals Detour's own limit of vertices per polygon; dtCreateNavMeshData refuses a larger
    // value.
    const int kVertsPerPolygon = 6;
    // Triangles of this layer are still rasterized, but as RC_NULL_AREA, so they block the ground
    // instead of being walked on.
    const int kObstacleLayer = 1;
    // The area given to each off-mesh connection; it is already a layer number, so it skips the +
    // 1 and - 1 that mesh areas go through.
    const int kJumpLayer = 2;
    const unsigned int kManualLink = 0;
    // The first tile header's flag that a detail height mesh is baked in.
    const unsigned int kDetailMeshFlag = 1;

    // The defaults stand for each key the bake description leaves out. Lengths are in world units
    // and slope is in degrees.
    struct Settings
    {
        float radius = 0.5F, height = 2.0F, climb = 0.4F, slope = 45.0F;
        float cellSize = 0.1F, cellHeight = 0.05F;
    };

    // Triangles in world space with a Recast area each: a layer's area is the layer + 1, since
    // Recast's area 0 is its unwalkable one.
    struct Geometry
    {
        // Three floats a vertex. The triangles hold three indices into these, and areas one entry
        // per triangle, so areas.size() is the triangle count given to Recast.
        std::vector<float> vertices;
        std::vector<int> triangles;
        std::vector<unsigned char> areas;
    };

    using Objects = std::map<int32_t, const nlohmann::json*>;

    // Takes a bare integer or an object with an "id": 4 and {"id": 4} both give 4. A missing field
    // or a value that is not an integer gives 0, which stands for no reference.
    int32_t Reference(const nlohmann::json& fields, const char* name)
    {
        if (!fields.contains(name))
            return 0;
        const nlohmann::json& value = fields[name];
        const nlohmann::json& id = value.is_object() && value.contains("id") ? value["id"] : value;
        return id.is_number_integer() ? id.get<int32_t>() : 0;
    }

    // Falls back to one shared empty object, so callers can look up a field without first testing
    // for "fields". The result refers into the object passed in and lives only as long as it does.
    const nlohmann::json& Fields(const nlohmann::json& object)
    {
        static const nlohmann::json kNone = nlohmann::json::object();
        return object.contains("fields") && object["fields"].is_object() ? object["fields"] : kNone;
    }

    // The fallback works for each component by itself: {"x": 2} with a fallback of (1, 1, 1) reads
    // as (2, 1, 1).
    Vector3f ReadVector(const nlohmann::json& fields, const char* name, const Vector3f& fallback)
    {
        if (!fields.contains(name) || !fields[name].is_object())
            return fallback;
        const nlohmann::json& v = fields[name];
        return Vector3f(v.value("x", fallback.x), v.value("y", fallback.y), v.value("z", fallback.z));
    }

    // Climbs from the transform through each m_Father, folding every local matrix into the result.
    // An identifier of 0 ends the climb, so starting with 0 succeeds and gives the identity; a
    // caller that needs a real transform must test for 0 itself.
    bool WorldMatrix(const Objects& objects, int32_t transform, Matrix4x4f& world, std::string& error)
    {
        world = Matrix4x4f::identity;
        for (int depth = 0; transform != 0; ++depth)
        {
            auto found = objects.find(transform);
            // The depth limit turns a cycle of fathers into an error where the loop would
            // otherwise not end.
            if (found == objects.end() || (*found->second)["class"] != "Transform" || depth > 1000)
            {
                error = "transform " + std::to_string(transform) + " is not a transform of the scene";
                return false;
            }
            const nlohmann::json& fields = Fields(*found->second);
            Quaternionf rotation;
            if (fields.contains("m_LocalRotation") && fields["m_LocalRotation"].is_object())
            {
                const nlohmann::json& q = fields["m_LocalRotation"];
                rotation = Quaternionf(q.value("x", 0.0F), q.value("y", 0.0F), q.value("z", 0.0F), q.value("w", 1.0F));
            }
            Matrix4x4f local;
            local.SetTRS(ReadVector(fields, "m_LocalPosition", Vector3f()), rotation,
                         ReadVector(fields, "m_LocalScale", Vector3f(1, 1, 1)));
            // The father's matrix goes on the left, so a point is moved by the child first. With a
            // child at z 5 scaled by 0.5 on x under a father at x 16, the point (5, 0, 0) becomes
            // (2.5, 0, 5) and then (18.5, 0, 5).
            local *= world;
            world = local;
            transform = Reference(fields, "m_Father");
        }
        return true;
    }

    // The game object's component of a class, 0 when it has none.
    int32_t ComponentOf(const Objects& objects, const nlohmann::json& gameObject, const char* className)
    {
        const nlohmann::json& fields = Fields(gameObject);
        if (!fields.contains("m_Component") || !fields["m_Component"].is_array())
            return 0;
        // The first match in list order wins. The class is read from the object that "second"
        // refers to; the entry's "first" plays no part.
        for (const nlohmann::json& entry : fields["m_Component"])
        {
            const int32_t id = entry.is_object() ? Reference(entry, "second") : 0;
            auto found = objects.find(id);
            if (found != objects.end() && (*found->second)["class"] == className)
                return id;
        }
        return 0;
    }

    // Tries "boxes", then "primitive", then explicit vertices, so the earlier key wins when a mesh
    // has several. A failure can leave the arrays partly filled, and the caller must then drop
    // them.
    bool MeshArraysOf(const nlohmann::json& mesh, MeshArrays& arrays, std::string& error)
    {
        if (mesh.contains("boxes"))
            return MakeFigureOfBoxes(mesh["boxes"], arrays, error);
        // The comma expression sets the message and yields false, which lets one return cover both
        // outcomes.
        if (mesh.contains("primitive"))
            return mesh["primitive"].is_string() && MakePrimitive(mesh["primitive"].get<std::string>(), arrays)
                       ? true
                       : (error = "an unknown built-in shape", false);
        if (!mesh.contains("vertices") || !mesh["vertices"].is_array() || !mesh.contains("subMeshes") ||
            !mesh["subMeshes"].is_array())
        {
            error = "neither a built-in shape nor vertices and sub-meshes";
            return false;
        }
        for (const nlohmann::json& v : mesh["vertices"])
        {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            {
                error = "a vertex that is not three numbers";
                return false;
            }
            arrays.positions.push_back(Vector3f(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()));
        }
        for (const nlohmann::json& subMesh : mesh["subMeshes"])
        {
            if (!subMesh.is_object() || !subMesh.contains("triangles") || !subMesh["triangles"].is_array() ||
                subMesh["triangles"].size() % 3 != 0)
            {
                error = "a sub-mesh without a list of triangles";
                return false;
            }
            for (const nlohmann::json& index : subMesh["triangles"])
            {
                // The unsigned test turns away negative and fractional indices. All the vertices
                // are read before this loop, so the bound is the full count and no index that
                // reaches Recast points past them.
                if (!index.is_number_unsigned() || index.get<uint64_t>() >= arrays.positions.size())
                {
                    error = "a triangle index past the vertices";
                    return false;
                }
                arrays.triangles.push_back(index.get<uint32_t>());
            }
        }
        return true;
    }

    // Resolves the entry to a game object, then its renderer component, mesh and transform, and
    // appends the triangles in world space. Everything is checked before the first append, so a
    // refused entry leaves the geometry as it was.
    bool AddWalkable(const Objects& objects, const nlohmann::json& entry, Geometry& geometry, std::string& error)
    {
        // The limit of 31 keeps layer + 1 between 1 and 32, inside the range of Recast's areas,
        // which end at 63.
        if (!entry.is_object() || !entry.contains("gameObject") || !entry["gameObject"].is_number_integer() ||
            !entry.contains("layer") || !entry["layer"].is_number_integer() || entry["layer"].get<int64_t>() < 0 ||
            entry["layer"].get<int64_t>() > 31)
        {
            error = "a walkable entry needs a \"gameObject\" identifier and a \"layer\" from 0 to 31";
            return false;
        }
        const int32_t id = entry["gameObject"].get<int32_t>();
        const std::string where = "game object " + std::to_string(id) + ": ";
        auto gameObject = objects.find(id);
        if (gameObject == objects.end() || (*gameObject->second)["class"] != "GameObject")
        {
            error = where + "not a game object of the scene";
            return false;
        }
        // A skinned figure is baked in its bind pose, placed by its game object.
        int32_t holder = ComponentOf(objects, *gameObject->second, "MeshFilter");
        if (holder == 0)
            holder = ComponentOf(objects, *gameObject->second, "SkinnedMeshRenderer");
        // The at() cannot throw: ComponentOf returns either 0 or an identifier it has just found
        // in the same map.
        auto mesh = holder != 0 ? objects.find(Reference(Fields(*objects.at(holder)), "m_Mesh")) : objects.end();
        if (mesh == objects.end() || !mesh->second->contains("mesh"))
        {
            error = where + "has no mesh filter or skinned renderer with a described mesh";
            return false;
        }
        MeshArrays arrays;
        Matrix4x4f world;
        if (!MeshArraysOf((*mesh->second)["mesh"], arrays, error) ||
            !WorldMatrix(objects, ComponentOf(objects, *gameObject->second, "Transform"), world, error))
        {
            // The helpers name only the fault; the object is put in front here, as in "game object
            // 1: an unknown built-in shape".
            error = where + error;
            return false;
        }
        // Mesh indices start at 0 for each mesh, so they are shifted by the vertices already
        // stored: after 8 vertices, a mesh's index 2 becomes 10.
        const int first = int(geometry.vertices.size() / 3);
        for (const Vector3f& p : arrays.positions)
        {
            const Vector3f w = world.MultiplyPoint3(p);
            geometry.vertices.insert(geometry.vertices.end(), { w.x, w.y, w.z });
        }
        const int layer = entry["layer"].get<int>();
        for (size_t t = 0; t + 2 < arrays.triangles.size(); t += 3)
        {
            geometry.triangles.insert(geometry.triangles.end(),
                                      { first + int(arrays.triangles[t]), first + int(arrays.triangles[t + 1]),
                                        first + int(arrays.triangles[t + 2]) });
            // Layer 0 becomes area 1 and layer 3 becomes area 4; the polygon areas are taken back
            // down by one before Detour gets them.
            geometry.areas.push_back(layer == kObstacleLayer ? RC_NULL_AREA : (unsigned char)(layer + 1));
        }
        return true;
    }

    // The ends are the start's x, y, z followed by the end's, the layout Detour expects for a
    // connection's six floats.
    struct Link
    {
        int32_t id;
        float ends[6];
        bool twoWay;
    };

    // The map is walked in ascending identifier order, so the order of links in the tile does not
    // depend on the order of objects in the scene.
    bool CollectLinks(const Objects& objects, std::vector<Link>& links, std::string& error)
    {
        for (const auto& [id, object] : objects)
        {
            if ((*object)["class"] != "OffMeshLink")
                continue;
            const nlohmann::json& fields = Fields(*object);
            // A link is two-way when the field is missing and one-way when it is false.
            Link link { id, {}, !fields.contains("m_BiDirectional") || fields["m_BiDirectional"] != false };
            const char* names[2] = { "m_Start", "m_End" };
            for (int end = 0; end < 2; ++end)
            {
                Matrix4x4f world;
                // The test for 0 has to come first, because WorldMatrix would take 0 as the
                // identity and place the end at the origin.
                if (Reference(fields, names[end]) == 0 ||
                    !WorldMatrix(objects, Reference(fields, names[end]), world, error))
                {
                    error = "off-mesh link " + std::to_string(id) + ": " + names[end] + " needs a transform";
                    return false;
                }
                const Vector3f p = world.MultiplyPoint3(Vector3f());
                // Relies on x, y and z lying next to each other in Vector3f.
                std::memcpy(&link.ends[end * 3], &p.x, sizeof(float) * 3);
            }
            links.push_back(link);
        }
        return true;
    }

    // Overwrites a default only with a value that passed the test, and stops at the first bad key,
    // so the message names that one.
    bool ReadSettings(const nlohmann::json& bake, Settings& settings, std::string& error)
    {
        const auto read = [&](const nlohmann::json& from, const char* key, float& value) {
            if (!from.contains(key))
                return true;
            // The value is tested as a float, the type it is stored in: 1e-60 is positive as a
            // double but becomes 0 here and is refused.
            if (!from[key].is_number() || !std::isfinite(from[key].get<float>()) || from[key].get<float>() <= 0.0F)
            {
                error = std::string("\"") + key + "\" must be a positive number";
                return false;
            }
            value = from[key].get<float>();
            return true;
        };
        // An "agent" that is not an object counts as absent. The conditional makes a temporary,
        // whose life the const reference extends to the end of the function.
        const nlohmann::json& agent =
            bake.contains("agent") && bake["agent"].is_object() ? bake["agent"] : nlohmann::json::object();
        return read(agent, "radius", settings.radius) && read(agent, "height", settings.height) &&
               read(agent, "climb", settings.climb) && read(agent, "slope", settings.slope) &&
               read(bake, "cellSize", settings.cellSize) && read(bake, "cellHeight", settings.cellHeight);
    }

    // Appends exactly four bytes in the host's byte order, so the value must be a 32-bit number.
    void Put(std::vector<uint8_t>& out, const void* value)
    {
        const auto* bytes = static_cast<const uint8_t*>(value);
        out.insert(out.end(), bytes, bytes + 4);
    }

    // Ties a Recast object to its own free function, so each early return of the bake releases it.
    // Detour's tile buffer and mesh are not held this way and are freed by hand.
    template<class T, void (*Free)(T*)>
    struct Owned
    {
        std::unique_ptr<T, void (*)(T*)> pointer;
        explicit Owned(T* allocated) : pointer(allocated, Free) {}
        T& operator*() const { return *pointer; }
    };
}

bool BakeNavMesh(const nlohmann::json& bake, const nlohmann::json& scene, NavBakeResult& result, std::string& error)
{
    // Cleared first and filled only after the last step that can fail, so a failed bake leaves
    // both members empty.
    result = NavBakeResult();
    Settings settings;
    if (!bake.is_object() || !bake.contains("walkable") || !bake["walkable"].is_array())
    {
        error = "the bake description needs a \"walkable\" array";
        return false;
    }
    if (!ReadSettings(bake, settings, error))
        return false;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    {
        error = "the scene description needs an \"objects\" array";
        return false;
    }
    Objects objects;
    // Entries without an integer "id" and a string "class" are passed over without an error. When
    // an identifier occurs twice, the later object replaces the earlier one.
    for (const nlohmann::json& object : scene["objects"])
        if (object.is_object() && object.contains("id") && object["id"].is_number_integer() &&
            object.contains("class") && object["class"].is_string())
            objects[object["id"].get<int32_t>()] = &object;

    Geometry geometry;
    for (const nlohmann::json& entry : bake["walkable"])
        if (!AddWalkable(objects, entry, geometry, error))
            return false;
    std::vector<Link> links;
    if (!CollectLinks(objects, links, error))
        return false;
    // Also true for an empty list, so an empty "walkable" ends here and Recast's bounds are not
    // computed from no vertices.
    if (std::all_of(geometry.areas.begin(), geometry.areas.end(), [](unsigned char a) { return a == RC_NULL_AREA; }))
    {
        error = "nothing to walk on";
        return false;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(geometry.vertices.data(), int(geometry.vertices.size() / 3), bmin, bmax);
    // A flat floor at y 0 would otherwise give a volume of no height; with the default agent it
    // reaches from 0 to 2.
    bmax[1] += settings.height;
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, settings.cellSize, &width, &height);
    // Converts the agent to whole cells. Height and radius round up so that clearance is not cut
    // short, and climb rounds down so that steps do not grow. The defaults give 40, 8 and 5 cells.
    const int walkableHeight = int(std::ceil(settings.height / settings.cellHeight));
    const int walkableClimb = int(std::floor(settings.climb / settings.cellHeight));
    const int walkableRadius = int(std::ceil(settings.radius / settings.cellSize));

    rcContext context(false);
    Owned<rcHeightfield, rcFreeHeightField> field(rcAllocHeightfield());
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> polygons(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Steeper triangles than the slope walk nowhere, whatever their layer.
    std::vector<unsigned char> walkable(geometry.areas.size(), 0);
    // Recast writes only the entries of triangles that are flat enough and leaves the rest alone,
    // which is why the array starts out as 0, its unwalkable area.
    rcMarkWalkableTriangles(&context, settings.slope, geometry.vertices.data(), int(geometry.vertices.size() / 3),
                            geometry.triangles.data(), int(walkable.size()), walkable.data());
    // Puts the layer's area in place of Recast's general walkable mark. A flat triangle of layer 3
    // gets 4; a steep one stays unwalkable, and an obstacle becomes so.
    for (size_t i = 0; i < walkable.size(); ++i)
        walkable[i] = walkable[i] != RC_NULL_AREA ? geometry.areas[i] : RC_NULL_AREA;
    // Each stage reads what the one before it left, and && stops at the first refusal. The filters
    // return nothing, so the comma expression ends in true; they work on the solid heightfield and
    // so come before it is compacted. Erosion precedes the distance field and regions, which then
    // cover only ground the agent's centre can reach. Region sizes count cells: an isolated region
    // under 64 cells, 0.64 square units at the default cell size, is dropped.
    const bool built =
        rcCreateHeightfield(&context, *field, width, height, bmin, bmax, settings.cellSize, settings.cellHeight) &&
        rcRasterizeTriangles(&context, geometry.vertices.data(), int(geometry.vertices.size() / 3),
                             geometry.triangles.data(), walkable.data(), int(walkable.size()), *field, walkableClimb) &&
        (rcFilterLowHangingWalkableObstacles(&context, walkableClimb, *field),
         rcFilterLedgeSpans(&context, walkableHeight, walkableClimb, *field),
         rcFilterWalkableLowHeightSpans(&context, walkableHeight, *field), true) &&
        rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *field, *compact) &&
        rcErodeWalkableArea(&context, walkableRadius, *compact) && rcBuildDistanceField(&context, *compact) &&
        rcBuildRegions(&context, *compact, 0, 8 * 8, 20 * 20) &&
        rcBuildContours(&context, *compact, 1.3F, int(12.0F / settings.cellSize), *contours) &&
        rcBuildPolyMesh(&context, *contours, kVertsPerPolygon, *polygons) &&
        rcBuildPolyMeshDetail(&context, *polygons, *compact, settings.cellSize * 6.0F, settings.cellHeight, *detail);
    // Having no polygons is no failure to Recast, so it is tested apart. A strip 0.8 wide, for
    // example, disappears when a radius of 0.5 is taken off both sides.
    if (!built || (*polygons).npolys == 0)
    {
        error =
            built ? "no walkable polygon is left after the agent's size is taken off" : "Recast refused the geometry";
        return false;
    }

    rcPolyMesh& mesh = *polygons;
    // Detour's query filter passes a polygon only if it shares a flag with the filter, so each one
    // needs a flag that is not zero.
    std::vector<unsigned short> flags(size_t(mesh.npolys), 1);
    // Turns Recast's areas back into layers, 4 into 3. Regions grow only over walkable spans, so
    // no area is 0 here and the subtraction cannot wrap.
    for (int i = 0; i < mesh.npolys; ++i)
        mesh.areas[i] = (unsigned char)(mesh.areas[i] - 1);
    // These arrays run parallel, one entry per link in the order of links, except linkEnds with
    // six floats per link. The radius is how far from each end Detour looks for ground to attach
    // the connection to.
    std::vector<float> linkEnds, linkRadii(links.size(), settings.radius);
    std::vector<unsigned short> linkFlags(links.size(), 1);
    std::vector<unsigned char> linkAreas(links.size(), kJumpLayer), linkDirections;
    std::vector<unsigned int> linkKinds(links.size(), kManualLink);
    for (const Link& link : links)
    {
        linkEnds.insert(linkEnds.end(), link.ends, link.ends + 6);
        linkDirections.push_back(link.twoWay ? DT_OFFMESH_CON_BIDIR : 0);
    }
    dtNavMeshCreateParams params;
    // Zeroing also sets the tile's x, y and layer to 0, the position where getTileAt finds it
    // below.
    std::memset(&params, 0, sizeof params);
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = flags.data();
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = (*detail).meshes;
    params.detailVerts = (*detail).verts;
    params.detailVertsCount = (*detail).nverts;
    params.detailTris = (*detail).tris;
    params.detailTriCount = (*detail).ntris;
    // Without links these come from empty vectors, which the count of 0 keeps Detour from reading.
    params.offMeshConVerts = linkEnds.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirections.data();
    params.offMeshConUserID = linkKinds.data();
    params.offMeshConCount = int(links.size());
    params.userId = kDetailMeshFlag;
    params.walkableHeight = settings.height;
    params.walkableRadius = settings.radius;
    params.walkableClimb = settings.climb;
    // Polygon vertices are stored as cell counts from mesh.bmin, so this corner and the cell sizes
    // must be those the polygons were built with.
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = settings.cellSize;
    params.ch = settings.cellHeight;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // On success the buffer belongs to this function, and the returns that follow must release it
    // with dtFree.
    if (!dtCreateNavMeshData(&params, &data, &size))
    {
        error = "Detour refused the baked polygons";
        return false;
    }

    dtNavMeshParams meshParams;
    std::memset(&meshParams, 0, sizeof meshParams);
    rcVcopy(meshParams.orig, mesh.bmin);
    // The grid's one tile is as large as the whole mesh; Detour's tile height runs along z, not
    // up.
    meshParams.tileWidth = mesh.bmax[0] - mesh.bmin[0];
    meshParams.tileHeight = mesh.bmax[2] - mesh.bmin[2];
    meshParams.maxTiles = 1;
    // Each link takes a polygon of its own, so links count too: 200 polygons and 1 link end at
    // 256. Detour sizes the polygon bits of its references from this number, so a reader must
    // start from the same value for linkPolygons to fit.
    meshParams.maxPolys = 64;
    while (meshParams.maxPolys < mesh.npolys + int(links.size()))
        meshParams.maxPolys *= 2;

    // The polygon each link got, as the engine's loader will number them.
    dtNavMesh* detour = dtAllocNavMesh();
    // The flags are 0, so Detour does not take over the buffer, which is still needed for the
    // output. The tile points into it, so it must outlive the lookup of links.
    if (detour == nullptr || dtStatusFailed(detour->init(&meshParams)) ||
        dtStatusFailed(detour->addTile(data, size, 0, 0, nullptr)))
    {
        dtFreeNavMesh(detour);
        dtFree(data);
        error = "Detour refused the baked tile";
        return false;
    }
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(detour)->getTileAt(0, 0, 0);
    for (int i = 0; tile != nullptr && i < tile->header->offMeshConCount; ++i)
    {
        const dtOffMeshConnection& connection = tile->offMeshCons[i];
        // Detour stores only connections that start inside the tile, so their positions in the
        // list can differ from those in links and the pairing goes by both end points. A link that
        // was not stored gets no entry. The tile's base reference combined with the polygon's
        // index gives the full reference.
        for (const Link& link : links)
            if (rcVdist(connection.pos, link.ends) < 1e-4F && rcVdist(connection.pos + 3, link.ends + 3) < 1e-4F)
                result.linkPolygons[link.id] = detour->getPolyRefBase(tile) | connection.poly;
    }

    // Twelve words of four bytes come before the tile, so its data starts at byte 48. A reader
    // depends on this order: magic, version, tile count, origin, tile width and height, the two
    // limits, a tile reference of 0 and the data size.
    const uint32_t magic = 0x4D534554, version = 1, tileCount = 1, noReference = 0, dataSize = uint32_t(size);
    for (const void* word : { (const void*)&magic, (const void*)&version, (const void*)&tileCount })
        Put(result.tileSet, word);
    for (int i = 0; i < 3; ++i)
        Put(result.tileSet, &meshParams.orig[i]);
    for (const void* word :
         { (const void*)&meshParams.tileWidth, (const void*)&meshParams.tileHeight, (const void*)&meshParams.maxTiles,
           (const void*)&meshParams.maxPolys, (const void*)&noReference, (const void*)&dataSize })
        Put(result.tileSet, word);
    result.tileSet.insert(result.tileSet.end(), data, data + size);
    dtFreeNavMesh(detour);
    dtFree(data);
    return true;
}

// Needs the "objects" array that a successful bake has already checked for. Objects without a
// baked polygon are left untouched, and "fields" is created on a link that lacks it.
void WriteBackLinkPolygons(nlohmann::json& scene, const NavBakeResult& result)
{
    for (nlohmann::json& object : scene["objects"])
        if (object.is_object() && object.contains("id") && object["id"].is_number_integer())
            if (auto found = result.linkPolygons.find(object["id"].get<int32_t>()); found != result.linkPolygons.end())
                object["fields"]["m_DtPolyRef"] = found->second;
}
