#pragma once
#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include <string>

struct QuaternionCurve;

// A rotation curve as a compressed clip stores it: key times in hundredths of a second as
// differences, unit quaternions in 32 bits, slopes in 6 bits over their range. It exists only
// while a clip is written or read.
struct CompressedAnimationCurve
{
    PackedIntVector times;
    PackedQuatVector values;
    PackedFloatVector slopes;
    int preInfinity = 0;
    int postInfinity = 0;
    std::string path;

    void CompressQuatCurve(const QuaternionCurve& curve);
    // False, with out's curve left empty, when the packed arrays disagree with each other or
    // with their bytes, or decode to a non-finite slope.
    bool DecompressQuatCurve(QuaternionCurve& out) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "m_Path");
        transfer.Align();
        transfer.Transfer(times, "m_Times");
        transfer.Transfer(values, "m_Values");
        transfer.Transfer(slopes, "m_Slopes");
        transfer.Transfer(preInfinity, "m_PreInfinity");
        transfer.Transfer(postInfinity, "m_PostInfinity");
    }
};
