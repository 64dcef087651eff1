// Reads a triangle soup from standard input ("vertex count, triangle count", then x y z per vertex and
// three indices per triangle) and writes the navigation mesh Recast builds over it as OBJ text, one
// triangle per polygon. Built and run by make_level_navmesh.py.
#include <cstdio>
#include <vector>

#include <recastnavigation/Recast.h>

// Exits 0 once the mesh is written, 1 on bad input and 2 when a build step fails. Printing waits
// for the whole build, so a failed run writes nothing to standard output.
int main()
{
    int vertexCount = 0, triangleCount = 0;
    if (std::scanf("%d %d", &vertexCount, &triangleCount) != 2 || vertexCount <= 0 || triangleCount <= 0)
        return 1;
    std::vector<float> vertices(3 * vertexCount);
    std::vector<int> triangles(3 * triangleCount);
    for (float& v : vertices)
        if (std::scanf("%f", &v) != 1)
            return 1;
    // Recast uses these indices to read the vertex array without checking them, so the range is
    // checked here.
    for (int& t : triangles)
        if (std::scanf("%d", &t) != 1 || t < 0 || t >= vertexCount)
            return 1;

    // A character of radius 0.25 and height 2 that climbs 0.4 and walks slopes up to 45 degrees.
    rcConfig cfg {};
    cfg.cs = 0.1f;
    cfg.ch = 0.05f;
    cfg.walkableSlopeAngle = 45.0f;
    // Recast wants these sizes in whole cells: 2 / 0.05 gives 40 high and 0.4 / 0.05 gives 8 of
    // climb. The radius, 0.25 / 0.1 = 2.5, rounds up to 3 cells, so the mesh stays 0.3 from walls.
    cfg.walkableHeight = static_cast<int>(2.0f / cfg.ch + 0.5f);
    cfg.walkableClimb = static_cast<int>(0.4f / cfg.ch);
    cfg.walkableRadius = static_cast<int>(0.25f / cfg.cs + 0.5f);
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells of 0.1 x 0.1: 64 cells are 0.64 square units, 400 are 4.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // The face output below reads exactly three corners per polygon and relies on this limit.
    cfg.maxVertsPerPoly = 3;
    rcCalcBounds(vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext context(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();
    // Zero means unwalkable. The marking step only sets triangles that are flat enough and leaves
    // the rest as they were.
    std::vector<unsigned char> areas(triangleCount, 0);
    bool built = rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (built)
    {
        rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, vertices.data(), vertexCount, triangles.data(),
                                triangleCount, areas.data());
        built = rcRasterizeTriangles(&context, vertices.data(), vertexCount, triangles.data(), areas.data(),
                                     triangleCount, *solid, cfg.walkableClimb);
    }
    if (built)
    {
        // This filter makes low steps walkable again, so it runs before the two that take
        // walkability away.
        rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);
        // Each step reads what the one before it filled in, and the first failure skips the rest.
        built = rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) &&
                rcErodeWalkableArea(&context, cfg.walkableRadius, *compact) &&
                rcBuildDistanceField(&context, *compact) &&
                rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
                rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
                rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *mesh);
    }
    if (built)
    {
        std::printf("# The test level's navigation mesh as Recast builds it (make_level_navmesh.py).\n");
        for (int i = 0; i < mesh->nverts; ++i)
        {
            // Vertices are stored in cells from the minimum corner: with bmin x at -5, cell 30 is
            // -5 + 30 * 0.1 = -2.
            const unsigned short* v = &mesh->verts[3 * i];
            std::printf("v %.4f %.4f %.4f\n", mesh->bmin[0] + v[0] * mesh->cs, mesh->bmin[1] + v[1] * mesh->ch,
                        mesh->bmin[2] + v[2] * mesh->cs);
        }
        for (int p = 0; p < mesh->npolys; ++p)
        {
            // A polygon takes nvp vertex indices and then nvp neighbour entries, six in all here,
            // so polygon 2 starts at 12. OBJ indices start at 1.
            const unsigned short* corners = &mesh->polys[2 * mesh->nvp * p];
            std::printf("f %d %d %d\n", corners[0] + 1, corners[1] + 1, corners[2] + 1);
        }
    }
    rcFreePolyMesh(mesh);
    rcFreeContourSet(contours);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightField(solid);
    return built ? 0 : 2;
}
