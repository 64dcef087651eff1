#pragma once
#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include <string>

class Mesh;

// A mesh quantised and bit-packed for storage; it lives only while one mesh is written or read.
class CompressedMesh
{
public:
    // Any level from 1 to 3: positions in 20 bits, uv in 16 plus what their range needs, normals
    // and tangents as x, y in 8 bits with the signs apart, colours and the skin as integers.
    void Compress(const Mesh& mesh, int level);
    // Rebuilds the vertices, indices, skin and (when stored) bind poses of the mesh. False, with
    // the reason and the mesh's data unspecified, when the counts or widths do not fit the bytes
    // or one another.
    bool Decompress(Mesh& mesh, std::string& error) const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }

    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

private:
    bool CheckCounts(uint32_t vertexCount, std::string& error) const;
};
