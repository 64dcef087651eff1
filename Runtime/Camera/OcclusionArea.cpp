/*
 * Gives the occlusion box its default values and serializes its fields, accepting a former name
 * for one of them.
 */
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_CLASS(OcclusionArea)
IMPLEMENT_OBJECT_SERIALIZE(OcclusionArea)

OcclusionArea::OcclusionArea(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

void OcclusionArea::InitializeClass()
{
    // Data saved under m_Resolution is read into m_TargetResolution; the second name has to match
    // the one passed in Transfer, or old values are not picked up.
    RegisterFieldNameConversion("OcclusionArea", "m_Resolution", "m_TargetResolution");
}

void OcclusionArea::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
    m_IsViewVolume = true;
    m_IsTargetVolume = true;
    m_TargetResolution = 0;
}

template<class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    transfer.Transfer(m_IsTargetVolume, "m_IsTargetVolume");
    // Pads the stream after the two bools so that the int behind them starts aligned.
    transfer.Align();
    transfer.Transfer(m_TargetResolution, "m_TargetResolution");
}
