/*
 * Interpolates baked light probes, 27 coefficients each, at any point by walking a mesh of
 * tetrahedra. Inner cells have four probes as corners; outer cells stand on a hull triangle and
 * reach outwards along the hull rays of its three probes. The walk moves from cell to neighbour by
 * the smallest weight until no weight is negative, and the weights found there blend the probes'
 * coefficients. Loaded and newly set data pass one index check first and are dropped as a whole if
 * it fails, because the walk uses the stored probe indices unchecked.
 */
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
    const char* const kLightProbesFile = "Runtime/Camera/LightProbes";

    // A negative fourth index marks an outer cell, so it must not be used as a probe index. Its
    // value also picks the equation: -1 the cubic, any other negative number the quadratic.
    bool IsOuterCell(const Tetrahedron& cell) { return cell.indices[3] < 0; }

    float Affine(const float row[4], const Vector3f& p) { return row[0] * p.x + row[1] * p.y + row[2] * p.z + row[3]; }

    // The real root of t³ + a t² + b t + c that places the point on the swept hull triangle.
    double SolveCubic(double a, double b, double c)
    {
        // Substituting t = x - g removes the squared term and leaves x³ + 3h x + 2q = 0; the sign
        // of d then tells how many real roots there are. For t³ + 3t - 4, h = 1, q = -2 and d = 5,
        // so k is about 1.618 and the result is k - 1/k = 1.
        const double g = a / 3.0;
        const double h = b / 3.0 - g * g;
        const double q = g * g * g - g * b / 2.0 + c / 2.0;
        const double d = h * h * h + q * q;
        if (d >= 0.0)
        {
            // A real cube root: the power function of a negative base has none.
            const double k = std::cbrt(std::sqrt(d) - q);
            return k == 0.0 ? -g : -g - h / k + k;
        }
        // Here d < 0 makes h negative and gives three real roots. The angle is at most a third of
        // pi, so the cosine picks the largest: t³ - 7t + 6 has the roots -3, 1 and 2 and gives 2.
        const double s = std::sqrt(-h * h * h);
        const double k = std::cbrt(s);
        return std::cos(std::acos(-q / s) / 3.0) * (k - h / k) - g;
    }

    float SolveQuadratic(float a, float b, float c)
    {
        // With almost no squared term the equation is solved as a linear one, which avoids
        // dividing by a tiny a. If b is tiny as well, or the discriminant is negative, the result
        // is 0, which leaves the hull triangle where it is.
        if (std::fabs(a) < 1e-5F)
            return std::fabs(b) > 1e-5F ? -c / b : 0.0F;
        const float d = b * b - 4.0F * a * c;
        return d < 0.0F ? 0.0F : (std::sqrt(d) - b) * 0.5F / a;
    }
}

IMPLEMENT_CLASS(LightProbes)
IMPLEMENT_OBJECT_SERIALIZE(LightProbes)

template<class TransferFunction>
void Matrix3x4f::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[3][4] = { { "e00", "e01", "e02", "e03" },
                                              { "e10", "e11", "e12", "e13" },
                                              { "e20", "e21", "e22", "e23" } };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            transfer.Transfer(e[r][c], kNames[r][c]);
}

template<class TransferFunction>
void Tetrahedron::Transfer(TransferFunction& transfer)
{
    static const char* const kIndices[4] = { "indices[0]", "indices[1]", "indices[2]", "indices[3]" };
    static const char* const kNeighbors[4] = { "neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]" };
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndices[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighbors[i]);
    transfer.Transfer(matrix, "matrix");
}

template<class TransferFunction>
void ProbeCoefficients::Transfer(TransferFunction& transfer)
{
    // The names sh[0] to sh[26] are built once, on the first transfer of each transfer type, and
    // kept static for later ones.
    static const auto kNames = [] {
        std::array<std::string, 27> names;
        for (int i = 0; i < 27; ++i)
            names[size_t(i)] = "sh[" + std::to_string(i) + "]";
        return names;
    }();
    for (int i = 0; i < 27; ++i)
        transfer.Transfer(sh[i], kNames[size_t(i)].c_str());
}

template<class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BakedPositions, "bakedPositions", kMetaHidden);
    transfer.Transfer(m_BakedCoefficients, "bakedCoefficients");
    transfer.Transfer(m_Tetrahedra, "tetrahedra", kMetaHidden);
    transfer.Transfer(m_HullRays, "hullRays", kMetaHidden);
}

// Returns an empty string for sound data, else the first damage found. Array sizes come first,
// since one probe index is used for positions, coefficients and hull rays alike.
std::string LightProbes::FindDamage() const
{
    const size_t probes = m_BakedPositions.size();
    if (m_BakedCoefficients.size() != probes)
        return "the coefficient sets do not match the positions";
    if (m_HullRays.size() != probes)
        return "the hull rays do not match the positions";
    const int cells = int(m_Tetrahedra.size());
    for (const Tetrahedron& cell : m_Tetrahedra)
    {
        // The fourth index of an outer cell is a marker, not a probe, so it is left out of the
        // range check.
        const int corners = IsOuterCell(cell) ? 3 : 4;
        for (int i = 0; i < corners; ++i)
            if (cell.indices[i] < 0 || size_t(cell.indices[i]) >= probes)
                return "a cell names a probe that does not exist";
        // -1 ends a walk at the mesh's edge; anything else must name a cell.
        for (const int neighbor : cell.neighbors)
            if (neighbor < -1 || neighbor >= cells)
                return "a cell names a neighbour that does not exist";
    }
    return std::string();
}

void LightProbes::Clear()
{
    m_BakedPositions.clear();
    m_BakedCoefficients.clear();
    m_Tetrahedra.clear();
    m_HullRays.clear();
}

// Damaged data is logged and all four arrays are emptied together. Without cells,
// GetInterpolatedLightProbe returns zero coefficients instead of following a bad index.
bool LightProbes::KeepIfSound()
{
    const std::string damage = FindDamage();
    if (damage.empty())
        return true;
    ErrorStringAt("The light probes '" + GetName() + "' cannot be used (" + damage + "); no probe lighting.",
                  kLightProbesFile, __LINE__, GetInstanceID());
    Clear();
    return false;
}

void LightProbes::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    KeepIfSound();
}

bool LightProbes::SetData(std::vector<Vector3f> positions, std::vector<ProbeCoefficients> coefficients,
                          std::vector<Tetrahedron> tetrahedra, std::vector<Vector3f> hullRays)
{
    // All four arrays are replaced before the check, because it compares them with one another. On
    // failure the previous data is therefore gone too, and the object is left empty.
    m_BakedPositions = std::move(positions);
    m_BakedCoefficients = std::move(coefficients);
    m_Tetrahedra = std::move(tetrahedra);
    m_HullRays = std::move(hullRays);
    return KeepIfSound();
}

void LightProbes::SetBakedCoefficients(const float* data, int count)
{
    // The count is in floats, not in sets: 10 probes need 270. A refused call leaves the old
    // coefficients as they were.
    if (data == nullptr || count < 0 || size_t(count) != 27 * m_BakedPositions.size())
    {
        ErrorStringAt("Number of coefficient sets (" + std::to_string(count / 27) +
                          ") has to be equal to current light probe count (" + std::to_string(GetCount()) + ").",
                      kLightProbesFile, __LINE__, GetInstanceID());
        return;
    }
    m_BakedCoefficients.resize(m_BakedPositions.size());
    for (size_t i = 0; i < m_BakedCoefficients.size(); ++i)
        std::memcpy(m_BakedCoefficients[i].sh, data + i * 27, sizeof(m_BakedCoefficients[i].sh));
}

// The index must name an existing cell, as it is not checked here. A negative weight means that
// the point lies outside the cell, beyond the face opposite that corner.
void LightProbes::GetBarycentricCoordinates(const Vector3f& p, int index, float weights[4]) const
{
    const Tetrahedron& cell = m_Tetrahedra[size_t(index)];
    const Matrix3x4f& m = cell.matrix;
    if (!IsOuterCell(cell))
    {
        // The matrix turns the offset from the fourth corner into the first three weights, and the
        // fourth takes the rest, so that the four add up to 1.
        const Vector3f d = p - m_BakedPositions[size_t(cell.indices[3])];
        for (int r = 0; r < 3; ++r)
            weights[r] = m.e[r][0] * d.x + m.e[r][1] * d.y + m.e[r][2] * d.z;
        weights[3] = 1.0F - weights[0] - weights[1] - weights[2];
        return;
    }
    const Vector3f& p0 = m_BakedPositions[size_t(cell.indices[0])];
    const Vector3f& p1 = m_BakedPositions[size_t(cell.indices[1])];
    const Vector3f& p2 = m_BakedPositions[size_t(cell.indices[2])];
    if (Dot(p - p0, Cross(p2 - p0, p1 - p0)) < 0.0F)
    {
        // Inside the hull: the walk goes on to the inner cell behind the triangle.
        weights[0] = weights[1] = weights[2] = 0.0F;
        // As the only negative weight, this makes FindTetrahedron leave through neighbors[3].
        weights[3] = -1.0F;
        return;
    }
    // The matrix rows give the equation's coefficients for this point. Its solution t says how far
    // the triangle's corners move along their hull rays until the triangle's plane holds the
    // point.
    const float a = Affine(m.e[0], p), b = Affine(m.e[1], p), c = Affine(m.e[2], p);
    const float t = cell.indices[3] == -1 ? float(SolveCubic(a, b, c)) : SolveQuadratic(a, b, c);
    const Vector3f a0 = p0 + m_HullRays[size_t(cell.indices[0])] * t;
    const Vector3f a1 = p1 + m_HullRays[size_t(cell.indices[1])] * t;
    const Vector3f a2 = p2 + m_HullRays[size_t(cell.indices[2])] * t;
    // Barycentric coordinates in the coordinate plane that drops the normal's largest component.
    const Vector3f n = Cross(a1 - a0, a2 - a0);
    int u = 1, v = 2;
    if (std::fabs(n.y) > std::fabs(n.x) || std::fabs(n.z) > std::fabs(n.x))
    {
        if (std::fabs(n.y) >= std::fabs(n.z))
            u = 0, v = 2;
        else
            u = 0, v = 1;
    }
    const float e1u = a1[u] - a0[u], e1v = a1[v] - a0[v], e2u = a2[u] - a0[u], e2v = a2[v] - a0[v];
    const float pu = p[u] - a0[u], pv = p[v] - a0[v];
    // This equals the normal's largest component up to its sign, so it is 0 just when the moved
    // triangle has no area to speak of. All the weight then goes to the first corner.
    const float det = e1u * e2v - e2u * e1v;
    const float w1 = det != 0.0F ? (pu * e2v - e2u * pv) / det : 0.0F;
    const float w2 = det != 0.0F ? (e1u * pv - pu * e1v) / det : 0.0F;
    weights[0] = 1.0F - w1 - w2;
    weights[1] = w1;
    weights[2] = w2;
    weights[3] = 0.0F;
}

// Starting from a cell near the position keeps the walk short; a start out of range becomes cell
// 0. Returns -1 when the walk leaves the mesh, with the weights of the last cell it looked at.
int LightProbes::FindTetrahedron(const Vector3f& position, int start, float weights[4]) const
{
    const int cells = GetCellCount();
    int index = start >= 0 && start < cells ? start : 0;
    // The cap on steps ends a walk that would otherwise circle between cells.
    for (int step = 0; step < cells; ++step)
    {
        GetBarycentricCoordinates(position, index, weights);
        const float w0 = weights[0], w1 = weights[1], w2 = weights[2], w3 = weights[3];
        if (w0 >= 0 && w1 >= 0 && w2 >= 0 && w3 >= 0)
            return index;
        const Tetrahedron& cell = m_Tetrahedra[size_t(index)];
        // The most negative weight names the face to cross: 0.6, -0.3, 0.5, 0.2 leads to
        // neighbors[1]. Ties go to the later corner.
        int face = 3;
        if (w0 < w1 && w0 < w2 && w0 < w3)
            face = 0;
        else if (w1 < w2 && w1 < w3)
            face = 1;
        else if (w2 < w3)
            face = 2;
        index = cell.neighbors[face];
        if (index < 0 || index >= cells)
            return index;
    }
    return index;
}

// On entry tetIndex is a hint for the walk and on return the cell reached, so a caller can pass it
// in again for a nearby point. Outside the mesh the coefficients stay zero.
void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, Renderer* renderer, float sh[27], int& tetIndex,
                                            float weights[4]) const
{
    std::memset(sh, 0, 27 * sizeof(float));
    const int cells = GetCellCount();
    if (cells == 0)
    {
        tetIndex = -1;
        weights[0] = weights[1] = weights[2] = weights[3] = 0.0F;
        return;
    }
    // The caller's own hint comes first; the cell remembered by the renderer is used just when
    // that hint is out of range.
    if ((tetIndex < 0 || tetIndex >= cells) && renderer != nullptr)
        tetIndex = renderer->GetLightProbeCell();
    tetIndex = FindTetrahedron(position, tetIndex, weights);
    if (tetIndex < 0 || tetIndex >= cells)
        return;
    // Stored only after a hit, so a failed walk does not overwrite the renderer's last good cell.
    if (renderer != nullptr)
        renderer->SetLightProbeCell(tetIndex);
    const Tetrahedron& cell = m_Tetrahedra[size_t(tetIndex)];
    const int corners = IsOuterCell(cell) ? 3 : 4;
    for (int i = 0; i < corners; ++i)
    {
        const float* probe = m_BakedCoefficients[size_t(cell.indices[i])].sh;
        for (int k = 0; k < 27; ++k)
            sh[k] += weights[i] * probe[k];
    }
}

// Null while there are no lightmap settings, so callers have to check the result.
LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}
