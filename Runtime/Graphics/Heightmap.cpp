/*
 * Keeps a terrain's height samples and everything derived from them in step: the error and height
 * range of each quadtree patch, and the height field the physics kit collides against. Edits
 * change the grid first, then refresh the derived data, make the collider shapes again where
 * needed and tell the owner last, so whoever is notified reads finished results. Reads go through
 * a clamped sample lookup, on which heights, normals, slopes and patch meshes are built. Patch
 * errors may be put off during an edit and computed later in one pass. The physics height field is
 * made on demand and is tied to the SDK instance that made it.
 */
#include "Runtime/Graphics/Heightmap.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/Utilities/BitUtility.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    const float kInverseMaxHeight = 1.0F / float(Heightmap::kMaxHeight);

    // The patches of all levels above the finest, whose 2^levels patches a side.
    int PatchCountForLevels(int levels) { return int(((1LL << (2 * (levels + 1))) - 1) / 3); }
}

Heightmap::Heightmap(HeightmapOwner* owner)
    : m_Owner(owner), m_Width(0), m_Height(0), m_Levels(0), m_Scale(1.0F, 1.0F, 1.0F), m_HeightField(nullptr),
      m_HeightFieldSDKGeneration(0)
{
}

Heightmap::~Heightmap() { ReleaseHeightField(); }

// The sizes and arrays arrive separately from a record, and the patch code indexes the arrays from
// the sizes alone, so they have to agree before anything else runs.
bool Heightmap::IsConsistent() const
{
    // An empty map passes only if its patch arrays are empty too.
    if (m_Heights.empty() && m_Width == 0 && m_Height == 0)
        return m_PrecomputedError.empty() && m_MinMaxPatchHeights.empty();
    // The level range is tested first because the shift after it relies on it. Level 1 means 33
    // samples a side, level 8 means 4097.
    if (m_Levels < 1 || m_Levels > kMaxLevels || m_Width != (16 << m_Levels) + 1 || m_Height != m_Width)
        return false;
    // Four patches share one parent, so the counts form a geometric sum: 2 levels give 16 + 4 + 1
    // = 21 patches, and (4^3 - 1) / 3 = 21. Each patch has one error and two range values.
    const size_t patches = size_t(PatchCountForLevels(m_Levels));
    return m_Heights.size() == size_t(m_Width) * size_t(m_Height) && m_PrecomputedError.size() == patches &&
           m_MinMaxPatchHeights.size() == 2 * patches && std::isfinite(m_Scale.x) && std::isfinite(m_Scale.y) &&
           std::isfinite(m_Scale.z);
}

// The arrays and the sizes go together, since an empty map that kept either would fail
// IsConsistent. Scale and material stay as they were.
void Heightmap::Clear()
{
    m_Heights.clear();
    m_PrecomputedError.clear();
    m_MinMaxPatchHeights.clear();
    m_Width = m_Height = m_Levels = 0;
}

// Coordinates outside the grid read the nearest border sample. Callers that step one sample past
// an edge, as the interpolation and the Sobel filter do, depend on this.
int16_t Heightmap::GetRawHeight(int x, int y) const
{
    if (m_Heights.empty())
        return 0;
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    return m_Heights[size_t(x) * size_t(m_Height) + size_t(y)];
}

float Heightmap::GetHeight(int x, int y) const { return float(GetRawHeight(x, y)) * (m_Scale.y / float(kMaxHeight)); }

// Takes u and v as fractions of the grid's extent. At u = 1 the cell index is the last sample and
// dx is 0, so the clamped neighbour adds nothing.
float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    const float fx = u * float(m_Width - 1), fy = v * float(m_Height - 1);
    const int ix = int(fx), iy = int(fy);
    const float dx = fx - float(ix), dy = fy - float(iy);
    const float h00 = GetHeight(ix, iy);
    // Each cell is two flat triangles split along the diagonal from (ix, iy) to (ix + 1, iy + 1),
    // not a bilinear patch. With dx = 0.75 and dy = 0.25 the point lies in the triangle holding
    // corner (ix + 1, iy).
    if (dx > dy)
        return h00 + (GetHeight(ix + 1, iy) - h00) * dx + (GetHeight(ix + 1, iy + 1) - GetHeight(ix + 1, iy)) * dy;
    return h00 + (GetHeight(ix + 1, iy + 1) - GetHeight(ix, iy + 1)) * dx + (GetHeight(ix, iy + 1) - h00) * dy;
}

// The height source is a parameter, so the clamped and the neighbour-reading normals share one
// filter.
template<class Height>
Vector3f Heightmap::SobelNormal(int x, int y, Height h) const
{
    // The weights add up to 4 across a distance of two samples, so a slope of 1 unit per sample
    // gives 8. With a spacing of 1 the normal then points along (-8, 5, 0).
    const float gx = (h(x + 1, y - 1) + 2.0F * h(x + 1, y) + h(x + 1, y + 1)) -
                     (h(x - 1, y - 1) + 2.0F * h(x - 1, y) + h(x - 1, y + 1));
    const float gz = (h(x - 1, y + 1) + 2.0F * h(x, y + 1) + h(x + 1, y + 1)) -
                     (h(x - 1, y - 1) + 2.0F * h(x, y - 1) + h(x + 1, y - 1));
    // The fixed vertical 5 sets how steep a Sobel sum of one unit looks.
    return Normalize(Vector3f(-gx / m_Scale.x, 5.0F, -gz / m_Scale.z));
}

Vector3f Heightmap::ComputeNormal(int x, int y) const
{
    return SobelNormal(x, y, [&](int a, int b) { return GetHeight(a, b); });
}

Vector3f Heightmap::ComputeNormal(int x, int y, const HeightmapNeighbours& neighbours) const
{
    return SobelNormal(x, y, [&](int a, int b) { return GetNeighbourAwareHeight(a, b, neighbours); });
}

// Past a border the neighbour on that side answers, in its own samples; the tests after the first
// one that moves go on against that neighbour's size.
float Heightmap::GetNeighbourAwareHeight(int x, int y, const HeightmapNeighbours& neighbours) const
{
    const Heightmap* map = this;
    if (x < 0 && neighbours.left != nullptr)
    {
        // Adjoining terrains share their border samples, so the offset is the size less one. With
        // 33 samples a side, x = -1 becomes 31 on the left map, whose sample 32 is this map's
        // sample 0.
        map = neighbours.left;
        x += map->m_Width - 1;
    }
    else if (x >= map->m_Width && neighbours.right != nullptr)
    {
        // The subtraction uses the size of the map being left, so it has to come before the
        // switch: x = 33 on a map of 33 samples becomes 1 on the right one.
        x -= map->m_Width - 1;
        map = neighbours.right;
    }
    if (y < 0 && neighbours.bottom != nullptr)
    {
        map = neighbours.bottom;
        y += map->m_Height - 1;
    }
    else if (y >= map->m_Height && neighbours.top != nullptr)
    {
        y -= map->m_Height - 1;
        map = neighbours.top;
    }
    // Where no neighbour exists the coordinate is still outside, and GetHeight clamps it to the
    // border.
    return map->GetHeight(x, y);
}

// Blends the normals of the four samples around the point, first along x and then along y.
// Blending shortens the vector, hence the final normalisation.
Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const float fx = u * float(m_Width - 1), fy = v * float(m_Height - 1);
    const int ix = int(fx), iy = int(fy);
    const float dx = fx - float(ix), dy = fy - float(iy);
    const Vector3f a = Lerp(ComputeNormal(ix, iy), ComputeNormal(ix + 1, iy), dx);
    const Vector3f b = Lerp(ComputeNormal(ix, iy + 1), ComputeNormal(ix + 1, iy + 1), dx);
    return Normalize(Lerp(a, b, dy));
}

float Heightmap::GetSteepness(float u, float v) const
{
    // Rounding can push a unit vector's y slightly past 1, for which acos would return NaN.
    const float y = std::clamp(GetInterpolatedNormal(u, v).y, -1.0F, 1.0F);
    // Radians to degrees: y = 0.5 gives an angle of pi / 3, which comes out as 60.
    return std::acos(y) * 0.5F / kPI * 360.0F;
}

void Heightmap::GetHeights(int xBase, int yBase, int width, int height, float* out) const
{
    // The output runs row by row in y while the grid is stored column by column in x, so the block
    // can't be copied in one piece.
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
            out[j * width + i] = float(GetRawHeight(xBase + i, yBase + j)) * kInverseMaxHeight;
}

physicskit::HeightFieldSample Heightmap::MakeSample(int16_t height) const
{
    // Hole material 1 is never given to a triangle: the physics kit makes no sample a hole.
    const uint8_t material = uint8_t(GetMaterialIndex() & 127);
    return physicskit::HeightFieldSample { height, uint8_t(material | 0x80), material };
}

std::vector<physicskit::HeightFieldSample> Heightmap::MakeSamples() const
{
    std::vector<physicskit::HeightFieldSample> samples(m_Heights.size());
    for (size_t i = 0; i < m_Heights.size(); ++i)
        samples[i] = MakeSample(m_Heights[i]);
    return samples;
}

// The block has to lie inside the grid, since the writes below are not clamped.
void Heightmap::SetHeights(int xBase, int yBase, int width, int height, const float* in, bool delayLOD)
{
    // This copy is ordered like the grid, x first, and not like the input, because the height
    // field takes its samples in that order.
    std::vector<physicskit::HeightFieldSample> block(size_t(width) * size_t(height));
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
        {
            // Adding 0.5 and taking the floor rounds to the nearest step: 0.5 becomes 16383.5 and
            // is stored as 16383. Anything above 1 stops at 32766; negative input and NaN both
            // fail the test for whole >= 0 and store 0.
            const float t = in[j * width + i] * float(kMaxHeight) + 0.5F;
            const float whole = t >= 0.0F ? std::floor(t) : std::trunc(t - 0.99999994F);
            const int16_t sample = whole >= 0.0F ? int16_t(std::min(whole, float(kMaxHeight))) : 0;
            m_Heights[size_t(xBase + i) * size_t(m_Height) + size_t(yBase + j)] = sample;
            block[size_t(i) * size_t(height) + size_t(j)] = MakeSample(sample);
        }
    // Without a live height field there is nothing to patch: the next request for one builds it
    // from the grid already written above.
    if (LiveHeightField() != nullptr && width > 0 && height > 0)
    {
        m_HeightField->modifySamples(uint32_t(xBase), uint32_t(yBase), uint32_t(width), uint32_t(height), block.data(),
                                     uint32_t(height) * uint32_t(sizeof(physicskit::HeightFieldSample)));
        RecreateColliders();
    }
    RecomputeErrors(xBase, yBase, width, height, delayLOD);
    if (m_Owner != nullptr)
        m_Owner->UpdateUsers(delayLOD ? kHeightmapChangedLodDelayed : kHeightmapChanged);
}

// Finds the quadtree depth whose grid suits a requested resolution: 513 / 17 = 30, the next power
// of two is 32, its highest bit is 5, and 16 · 2^5 + 1 = 513. A request of 100 gives 5, then 8,
// then level 3, so the grid has 129 samples. Small and huge requests end at levels 1 and 8.
int Heightmap::LevelsForResolution(int resolution)
{
    const int b = resolution < 17 ? -1 : HighestBit(NextPowerOfTwo(uint32_t(resolution / 17)));
    return std::clamp(b, 1, kMaxLevels);
}

int Heightmap::GetAdjustedSize(int resolution) { return (16 << LevelsForResolution(resolution)) + 1; }

// Starts over with a flat grid: the old heights are dropped, not resampled. Zero errors and ranges
// are already right for flat ground, so no recomputation is needed. The spacing per sample is
// kept, so the world size changes with the resolution until SetSize is called.
void Heightmap::SetResolution(int resolution)
{
    m_Levels = LevelsForResolution(resolution);
    m_Width = m_Height = (16 << m_Levels) + 1;
    m_Heights.assign(size_t(m_Width) * size_t(m_Height), 0);
    const size_t patches = size_t(PatchCountForLevels(m_Levels));
    m_PrecomputedError.assign(patches, 0.0F);
    m_MinMaxPatchHeights.assign(2 * patches, 0.0F);
    if (LiveHeightField() != nullptr)
        ReloadHeightField();
    RecreateColliders();
    if (m_Owner != nullptr)
        m_Owner->UpdateUsers(kHeightmapChanged);
}

void Heightmap::SetSize(const Vector3f& size)
{
    // A grid of one sample a side has no spacing to derive: the old one stays.
    m_Scale.y = size.y;
    if (m_Width > 1)
        m_Scale.x = size.x / float(m_Width - 1);
    if (m_Height > 1)
        m_Scale.z = size.z / float(m_Height - 1);
    // Patch errors are in world units, so a new height range makes all of them stale.
    RecomputeErrors(0, 0, m_Width, m_Height, false);
    if (LiveHeightField() != nullptr)
        ReloadHeightField();
    RecreateColliders();
    if (m_Owner != nullptr)
        m_Owner->UpdateUsers(kHeightmapChanged);
}

Vector3f Heightmap::GetSize() const
{
    return Vector3f(float(m_Width - 1) * m_Scale.x, m_Scale.y, float(m_Height - 1) * m_Scale.z);
}

int Heightmap::GetPatchCount() const { return m_Heights.empty() ? 0 : PatchCountForLevels(m_Levels); }

// Skips the patches of the finer levels, then counts row by row. With 2 levels, patch (1, 1) of
// level 1 is 16 + 1 + 1 · 2 = 19, and the single patch of level 2 is 20.
int Heightmap::GetPatchIndex(int px, int py, int level) const
{
    int index = 0;
    for (int i = 0; i < level; ++i)
        index += (1 << (m_Levels - i)) * (1 << (m_Levels - i));
    return index + px + py * (1 << (m_Levels - level));
}

float Heightmap::GetPatchError(int px, int py, int level) const
{
    const int index = GetPatchIndex(px, py, level);
    return index >= 0 && size_t(index) < m_PrecomputedError.size() ? m_PrecomputedError[size_t(index)] : 0.0F;
}

AABB Heightmap::GetPatchBounds(int px, int py, int level) const
{
    const int index = GetPatchIndex(px, py, level);
    float low = 0.0F, high = 0.0F;
    // An index outside the arrays, as on an empty map, leaves the box flat at height 0.
    if (index >= 0 && size_t(2 * index + 1) < m_MinMaxPatchHeights.size())
    {
        low = m_MinMaxPatchHeights[size_t(2 * index)];
        high = m_MinMaxPatchHeights[size_t(2 * index + 1)];
    }
    const float s = float(16 << level);
    const Vector3f min(m_Scale.x * s * float(px), m_Scale.y * low, m_Scale.z * s * float(py));
    const Vector3f max(m_Scale.x * s * float(px + 1), m_Scale.y * high, m_Scale.z * s * float(py + 1));
    return AABB((min + max) * 0.5F, (max - min) * 0.5F);
}

void Heightmap::GatherPatch(int px, int py, int level, float (&patch)[17][17]) const
{
    for (int a = 0; a <= 16; ++a)
        for (int b = 0; b <= 16; ++b)
            patch[a][b] = GetHeight((1 << level) * (16 * px + a), (1 << level) * (16 * py + b));
}

// Refreshes the patches that a changed block may touch, on every level. Neighbouring patches share
// their border samples, so one edit can reach several of them.
void Heightmap::RecomputeErrors(int xs, int ys, int w, int h, bool delay)
{
    if (m_Heights.empty())
        return;
    for (int level = 0; level <= m_Levels; ++level)
    {
        // One step more than the 16 a patch spans, so the test errs towards refreshing: on level 0
        // a change starting at sample 17 still refreshes patch 0, which ends at sample 16.
        const int side = 1 << (m_Levels - level), cells = 17 << level;
        for (int py = 0; py < side; ++py)
            for (int px = 0; px < side; ++px)
            {
                const int x0 = (16 << level) * px, y0 = (16 << level) * py;
                if (!(xs <= x0 + cells && xs + w >= x0 && ys <= y0 + cells && ys + h >= y0))
                    continue;
                // Infinity marks an error as pending for ComputeDelayedLod. The height range is
                // not put off, so the bounds are right during a delayed edit too.
                m_PrecomputedError[size_t(GetPatchIndex(px, py, level))] =
                    delay ? kInfinity : ComputeMaxError(px, py, level);
                ComputeMinMax(px, py, level);
            }
    }
}

// Returns the largest vertical distance between the full grid and the patch's 17 × 17 points
// interpolated bilinearly. Level 0 uses every sample and so has no error.
float Heightmap::ComputeMaxError(int px, int py, int level) const
{
    if (level == 0)
        return 0.0F;
    float patch[17][17];
    GatherPatch(px, py, level, patch);
    const int span = 16 << level;
    const float step = float(17 << level);
    float error = 0.0F;
    for (int i = 0; i <= span; ++i)
    {
        // This works out as i / 2^level, the position among the patch's points. On level 1, i = 3
        // gives 1.5: halfway between points 1 and 2. The last sample gives 16, where the min keeps
        // a1 inside the array.
        const float fa = float(i) / step * 17.0F;
        const int a0 = int(fa), a1 = std::min(a0 + 1, 16);
        const float f = fa - float(a0);
        for (int j = 0; j <= span; ++j)
        {
            const float fb = float(j) / step * 17.0F;
            const int b0 = int(fb), b1 = std::min(b0 + 1, 16);
            const float g = fb - float(b0);
            const float estimate = (1.0F - g) * ((1.0F - f) * patch[a0][b0] + f * patch[a1][b0]) +
                                   g * ((1.0F - f) * patch[a0][b1] + f * patch[a1][b1]);
            error = std::max(error, std::fabs(GetHeight(span * px + i, span * py + j) - estimate));
        }
    }
    return error;
}

// The range covers the points the patch mesh draws, not the samples a coarse level skips. It is
// stored as a fraction of the height range, which GetPatchBounds multiplies back.
void Heightmap::ComputeMinMax(int px, int py, int level)
{
    float patch[17][17];
    GatherPatch(px, py, level, patch);
    float low = patch[0][0], high = patch[0][0];
    for (const auto& row : patch)
        for (float height : row)
        {
            low = std::min(low, height);
            high = std::max(high, height);
        }
    const size_t index = size_t(GetPatchIndex(px, py, level));
    // A zero height range keeps every patch flat at 0 instead of dividing by it.
    const float inverse = m_Scale.y != 0.0F ? 1.0F / m_Scale.y : 0.0F;
    m_MinMaxPatchHeights[2 * index] = low * inverse;
    m_MinMaxPatchHeights[2 * index + 1] = high * inverse;
}

void Heightmap::UpdatePatchMesh(Mesh& mesh, int px, int py, int level, const HeightmapNeighbours& neighbours) const
{
    Vector3f positions[289], normals[289];
    float uvs[289 * 2];
    const float u = m_Width > 1 ? 1.0F / float(m_Width - 1) : 0.0F,
                v = m_Height > 1 ? 1.0F / float(m_Height - 1) : 0.0F;
    for (int t = 0; t <= 16; ++t)
        for (int i = 0; i <= 16; ++i)
        {
            const int x = (1 << level) * (16 * px + t), y = (1 << level) * (16 * py + i);
            const int vertex = t * 17 + i;
            positions[vertex] = Vector3f(float(x) * m_Scale.x, GetHeight(x, y), float(y) * m_Scale.z);
            uvs[2 * vertex] = float(x) * u;
            uvs[2 * vertex + 1] = float(y) * v;
            // Normals come from the full grid at every level, so a point has the same normal
            // whichever level draws it.
            normals[vertex] = ComputeNormal(x, y, neighbours);
        }
    mesh.SetVertices(positions, 289);
    mesh.SetNormals(normals, 289);
    mesh.SetUv(0, uvs, 289);
    mesh.SetBounds(GetPatchBounds(px, py, level));
    mesh.SetChannelsDirty(kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0, false);
}

// Finishes what SetHeights left pending when called with delayLOD. Patches with a finite error are
// skipped, so a second call in a row returns an empty list.
void Heightmap::ComputeDelayedLod(std::vector<int>& out)
{
    out.clear();
    if (m_Heights.empty())
        return;
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int side = 1 << (m_Levels - level);
        for (int py = 0; py < side; ++py)
            for (int px = 0; px < side; ++px)
            {
                const int index = GetPatchIndex(px, py, level);
                if (m_PrecomputedError[size_t(index)] != kInfinity)
                    continue;
                m_PrecomputedError[size_t(index)] = ComputeMaxError(px, py, level);
                ComputeMinMax(px, py, level);
                out.push_back(index);
            }
    }
}

PhysicMaterial* Heightmap::GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }

int Heightmap::GetMaterialIndex() const
{
    const PhysicMaterial* material = m_DefaultPhysicMaterial;
    // A missing material and a negative index both fall back to 0.
    return material != nullptr ? std::max(material->GetMaterialIndex(), 0) : 0;
}

physicskit::HeightField* Heightmap::GetNxHeightField()
{
    if (LiveHeightField() == nullptr)
        ReloadHeightField();
    return m_HeightField;
}

// Brings the physics copy in line with the whole grid. Without an SDK or without heights, a field
// left from before is released.
void Heightmap::ReloadHeightField()
{
    physicskit::PhysicsSDK* sdk = PhysicsManager::GetPhysicsSDK();
    if (sdk == nullptr || m_Heights.empty())
    {
        ReleaseHeightField();
        return;
    }
    // The descriptor holds only a pointer into this vector, so it has to outlive the create or
    // load call below.
    const std::vector<physicskit::HeightFieldSample> samples = MakeSamples();
    physicskit::HeightFieldDesc desc;
    // Rows run along x, which matches the grid's x-first order.
    desc.nbRows = uint32_t(m_Width);
    desc.nbColumns = uint32_t(m_Height);
    desc.samples = samples.data();
    desc.convexEdgeThreshold = 4.0F;
    if (LiveHeightField() == nullptr)
    {
        m_HeightField = sdk->createHeightField(desc);
        m_HeightFieldSDKGeneration = PhysicsManager::GetPhysicsSDKGeneration();
    }
    else
        m_HeightField->loadFromDesc(desc);
}

// The pointer is dropped without a release when the generations differ, because the object
// belonged to an SDK that is gone. Code here asks this before it uses m_HeightField.
physicskit::HeightField* Heightmap::LiveHeightField()
{
    if (m_HeightField != nullptr && m_HeightFieldSDKGeneration != PhysicsManager::GetPhysicsSDKGeneration())
        m_HeightField = nullptr;
    return m_HeightField;
}

void Heightmap::ReleaseHeightField()
{
    if (LiveHeightField() == nullptr)
        return;
    if (physicskit::PhysicsSDK* sdk = PhysicsManager::GetPhysicsSDK())
        sdk->releaseHeightField(*m_HeightField);
    m_HeightField = nullptr;
}

void Heightmap::AwakeAfterLoad()
{
    ReloadHeightField();
    RecreateColliders();
}

// Making a shape again unlinks and relinks the collider, so the walk goes by instance identifier.
void Heightmap::RecreateColliders()
{
    std::vector<PPtr<Collider>> colliders;
    for (ListNode<Collider>& node : m_Colliders)
        colliders.push_back(PPtr<Collider>(node.GetData()));
    // A collider may disappear while the others are made again; its reference then resolves to
    // null and is skipped.
    for (const PPtr<Collider>& reference : colliders)
        if (Collider* collider = reference)
            collider->CreateShape(nullptr);
}
