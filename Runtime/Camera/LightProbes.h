#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "math/Vector3.h"
#include <string>
#include <vector>

class Renderer;

// A row-major 3 x 4 matrix of a probe cell; element (row, column) is e[row][column].
struct Matrix3x4f
{
    float e[3][4] = {};

    static const char* GetTypeString() { return "Matrix3x4f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One cell of the probes' tetrahedral mesh. An inner cell names four probes, and its matrix maps
// (point - corner 3) to the first three barycentric weights. An outer cell (indices[3] negative:
// -1 for the cubic, any other value for the quadratic) names a hull triangle open to infinity along
// the corners' hull rays; its matrix rows are the polynomial's coefficients as affine functions of
// the point. neighbors[i] is the cell across the face opposite corner i (the inner cell behind the
// hull triangle for an outer cell's neighbors[3]).
struct Tetrahedron
{
    int indices[4] = { -1, -1, -1, -1 };
    int neighbors[4] = { -1, -1, -1, -1 };
    Matrix3x4f matrix;

    static const char* GetTypeString() { return "Tetrahedron"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Spherical-harmonics lighting of one probe: coefficient k of channel c at k x 3 + c.
struct ProbeCoefficients
{
    float sh[27] = {};

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The level's baked probe lighting for moving objects: probe positions with their coefficients and
// the tetrahedral mesh over them. Lighting at a point walks the mesh to the containing cell and blends
// its probes by barycentric weight. A set whose arrays disagree or whose cells name probes or cells
// that do not exist is refused at load with a message and kept empty. Main thread only.
class LightProbes : public NamedObject
{
    REGISTER_DERIVED_CLASS(LightProbes, NamedObject, kLightProbesClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    LightProbes(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    int GetCount() const { return int(m_BakedPositions.size()); }
    int GetCellCount() const { return int(m_Tetrahedra.size()); }
    const std::vector<Vector3f>& GetPositions() const { return m_BakedPositions; }
    const std::vector<ProbeCoefficients>& GetCoefficients() const { return m_BakedCoefficients; }
    const std::vector<Tetrahedron>& GetTetrahedra() const { return m_Tetrahedra; }
    const std::vector<Vector3f>& GetHullRays() const { return m_HullRays; }

    // Replaces the whole set, as a file would give it, and checks it the same way; false (the set
    // then empty, the reason logged) when it fails.
    bool SetData(std::vector<Vector3f> positions, std::vector<ProbeCoefficients> coefficients,
                 std::vector<Tetrahedron> tetrahedra, std::vector<Vector3f> hullRays);
    // count floats, 27 per probe; any other count (or no data) logs and changes nothing.
    void SetBakedCoefficients(const float* data, int count);

    // The SH lighting at position into sh (27 floats, zero outside every cell). tetIndex is the cell
    // to start from, or, outside the cells' range, the renderer's remembered cell; it receives the cell
    // found (-1 with no cells), which the renderer remembers. weights receives the cell's four weights.
    void GetInterpolatedLightProbe(const Vector3f& position, Renderer* renderer, float sh[27], int& tetIndex,
                                   float weights[4]) const;
    // The walk from start (0 when out of range): the containing cell, or where the walk left the mesh
    // or ran out of steps; weights are those of the last cell weighed.
    int FindTetrahedron(const Vector3f& position, int start, float weights[4]) const;
    // The point's four weights in one cell.
    void GetBarycentricCoordinates(const Vector3f& position, int cell, float weights[4]) const;

protected:
    ~LightProbes() override {}

private:
    // The reason the arrays cannot be used, or empty.
    std::string FindDamage() const;
    // Empties a damaged set, with the message; whether the set was sound.
    bool KeepIfSound();
    void Clear();

    std::vector<Vector3f> m_BakedPositions;
    std::vector<ProbeCoefficients> m_BakedCoefficients;
    std::vector<Tetrahedron> m_Tetrahedra;
    std::vector<Vector3f> m_HullRays;
};

// The light probes of the level's lightmap settings, or null.
LightProbes* GetLightProbes();
