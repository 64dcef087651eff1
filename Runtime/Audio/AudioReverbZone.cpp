/*
 * Places a kit reverb object at the component's position and feeds it either a row of a fixed
 * preset table or the component's own values. The preset index decides: GetReverbProperties turns
 * it into a full property set, ApplyPreset copies that set into the members, and UpdateReverb
 * sends it to the kit. AddToManager creates or reactivates the kit object and joins the manager's
 * list, after which Update keeps the position current. RemoveFromManager only silences the object,
 * while Cleanup and the destructor release it.
 */
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/Vector3.h"
#include <algorithm>

namespace
{
    const char* const kAudioReverbZoneFile = "Runtime/Audio/AudioReverbZone";

    // Instance 0, room LF 0, decay LF ratio 1, HF reference 5000 and LF reference 250 in every row.
    FMOD::REVERB_PROPERTIES Row(int environment, float envDiffusion, int room, int roomHF, float decay, float hfRatio,
                                int reflections, float reflectionsDelay, int reverb, float reverbDelay,
                                float modulationTime, float modulationDepth, float diffusion, float density,
                                unsigned int flags)
    {
        // Filled by position, so this order must follow the kit structure's fields exactly;
        // swapping two neighbours of the same type would still compile.
        return { 0,
                 environment,
                 envDiffusion,
                 room,
                 roomHF,
                 0,
                 decay,
                 hfRatio,
                 1.0F,
                 reflections,
                 reflectionsDelay,
                 reverb,
                 reverbDelay,
                 modulationTime,
                 modulationDepth,
                 5000.0F,
                 250.0F,
                 diffusion,
                 density,
                 flags };
    }

    // The index is the environment number plus one: index 0 holds environment -1 and index 26
    // holds environment 25. Stored components refer to rows by index, so inserting or moving a row
    // would change how existing zones sound.
    const FMOD::REVERB_PROPERTIES kPresets[kReverbPresetCount] = {
        Row(-1, 1, -10000, -10000, 1, 1, -2602, 0.007F, 200, 0.011F, 0.25F, 0, 0, 0, 0x33f),
        Row(0, 1, -1000, -100, 1.49F, 0.83F, -2602, 0.007F, 200, 0.011F, 0.25F, 0, 100, 100, 0x3f),
        Row(1, 1, -1000, -6000, 0.17F, 0.1F, -1204, 0.001F, 207, 0.002F, 0.25F, 0, 100, 100, 0x3f),
        Row(2, 1, -1000, -454, 0.4F, 0.83F, -1646, 0.002F, 53, 0.003F, 0.25F, 0, 100, 100, 0x3f),
        Row(3, 1, -1000, -1200, 1.49F, 0.54F, -370, 0.007F, 1030, 0.011F, 0.25F, 0, 100, 60, 0x3f),
        Row(4, 1, -1000, -6000, 0.5F, 0.1F, -1376, 0.003F, -1104, 0.004F, 0.25F, 0, 100, 100, 0x3f),
        Row(5, 1, -1000, -300, 2.31F, 0.64F, -711, 0.012F, 83, 0.017F, 0.25F, 0, 100, 100, 0x3f),
        Row(6, 1, -1000, -476, 4.32F, 0.59F, -789, 0.02F, -289, 0.03F, 0.25F, 0, 100, 100, 0x3f),
        Row(7, 1, -1000, -500, 3.92F, 0.7F, -1230, 0.02F, -2, 0.029F, 0.25F, 0, 100, 100, 0x3f),
        Row(8, 1, -1000, 0, 2.91F, 1.3F, -602, 0.015F, -302, 0.022F, 0.25F, 0, 100, 100, 0x1f),
        Row(9, 1, -1000, -698, 7.24F, 0.33F, -1166, 0.02F, 16, 0.03F, 0.25F, 0, 100, 100, 0x3f),
        Row(10, 1, -1000, -1000, 10.05F, 0.23F, -602, 0.02F, 198, 0.03F, 0.25F, 0, 100, 100, 0x3f),
        Row(11, 1, -1000, -4000, 0.3F, 0.1F, -1831, 0.002F, -1630, 0.03F, 0.25F, 0, 100, 100, 0x3f),
        Row(12, 1, -1000, -300, 1.49F, 0.59F, -1219, 0.007F, 441, 0.011F, 0.25F, 0, 100, 100, 0x3f),
        Row(13, 1, -1000, -237, 2.7F, 0.79F, -1214, 0.013F, 395, 0.02F, 0.25F, 0, 100, 100, 0x3f),
        Row(14, 0.3F, -1000, -270, 1.49F, 0.86F, -1204, 0.007F, -4, 0.011F, 0.25F, 0, 100, 100, 0x3f),
        Row(15, 0.3F, -1000, -3300, 1.49F, 0.54F, -2560, 0.162F, -229, 0.088F, 0.25F, 0, 79, 100, 0x3f),
        Row(16, 0.5F, -1000, -800, 1.49F, 0.67F, -2273, 0.007F, -1691, 0.011F, 0.25F, 0, 50, 100, 0x3f),
        Row(17, 0.27F, -1000, -2500, 1.49F, 0.21F, -2780, 0.3F, -1434, 0.1F, 0.25F, 0, 27, 100, 0x1f),
        Row(18, 1, -1000, -1000, 1.49F, 0.83F, -10000, 0.061F, 500, 0.025F, 0.25F, 0, 100, 100, 0x3f),
        Row(19, 0.21F, -1000, -2000, 1.49F, 0.5F, -2466, 0.179F, -1926, 0.1F, 0.25F, 0, 21, 100, 0x3f),
        Row(20, 1, -1000, 0, 1.65F, 1.5F, -1363, 0.008F, -1153, 0.012F, 0.25F, 0, 100, 100, 0x1f),
        Row(21, 0.8F, -1000, -1000, 2.81F, 0.14F, 429, 0.014F, 1023, 0.021F, 0.25F, 0, 80, 60, 0x3f),
        Row(22, 1, -1000, -4000, 1.49F, 0.1F, -449, 0.007F, 1700, 0.011F, 1.18F, 0.348F, 100, 100, 0x3f),
        Row(23, 0.5F, -1000, 0, 8.39F, 1.39F, -115, 0.002F, 985, 0.03F, 0.25F, 0, 100, 100, 0x1f),
        Row(24, 0.6F, -1000, -400, 17.23F, 0.56F, -1713, 0.02F, -613, 0.03F, 0.25F, 0.31F, 100, 100, 0x1f),
        Row(25, 0.5F, -1000, -151, 7.56F, 0.91F, -626, 0.02F, 774, 0.03F, 0.25F, 0, 100, 100, 0x1f),
    };

}

// Clamps instead of falling back to own values as GetReverbProperties does: -1 gives row 0, and 27
// gives row 26.
const FMOD::REVERB_PROPERTIES& GetReverbPreset(int index)
{
    return kPresets[std::clamp(index, 0, kReverbPresetCount - 1)];
}

IMPLEMENT_CLASS(AudioReverbZone)
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

template<class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    // The strings are the names the values are stored under, so a renamed member must keep its
    // string. The kit object and the list node are runtime state and are left out.
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

AudioReverbZone::AudioReverbZone(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_MinDistance(10), m_MaxDistance(15), m_ReverbPreset(1), m_RoomRolloffFactor(0),
      m_Node(this)
{
    // The preset must already be a table row here. With 27, GetReverbProperties would read the
    // room, decay and other members, which have no values yet.
    ApplyPreset();
}

AudioReverbZone::~AudioReverbZone()
{
    m_ReverbObject.release();
    m_Node.RemoveFromList();
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10;
    m_MaxDistance = 15;
    m_ReverbPreset = 1;
    ApplyPreset();
}

// Limits the values as stored. Every table row already lies inside these ranges, so only a
// component's own values can be changed by them. The preset index is left alone because any number
// outside the table has a meaning.
void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    m_MinDistance = std::max(m_MinDistance, 0.0F);
    // Needs the corrected inner radius: with 20 and 15 stored, the outer one becomes 20; with -2
    // and -5, both end at 0.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
    m_DecayTime = std::clamp(m_DecayTime, 0.1F, 20.0F);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1F, 2.0F);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = std::clamp(m_ReflectionsDelay, 0.0F, 0.3F);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0F, 0.1F);
    m_HFReference = std::clamp(m_HFReference, 1000.0F, 20000.0F);
    m_RoomRolloffFactor = std::clamp(m_RoomRolloffFactor, 0.0F, 10.0F);
    m_Diffusion = std::clamp(m_Diffusion, 0.0F, 100.0F);
    m_Density = std::clamp(m_Density, 0.0F, 100.0F);
    m_LFReference = std::clamp(m_LFReference, 20.0F, 1000.0F);
}

// A table index returns its row untouched and ignores the members, even if they were edited. Any
// other index builds the set from the members.
FMOD::REVERB_PROPERTIES AudioReverbZone::GetReverbProperties(int preset) const
{
    if (preset >= 0 && preset < kReverbPresetCount)
        return kPresets[preset];
    // Row 0 supplies the fields that have no member here, such as the environment, the modulation
    // and the flags.
    FMOD::REVERB_PROPERTIES p = kPresets[0];
    p.Room = m_Room;
    p.RoomHF = m_RoomHF;
    p.RoomLF = m_RoomLF;
    p.DecayTime = m_DecayTime;
    p.DecayHFRatio = m_DecayHFRatio;
    p.Reflections = m_Reflections;
    p.ReflectionsDelay = m_ReflectionsDelay;
    p.Reverb = m_Reverb;
    p.ReverbDelay = m_ReverbDelay;
    p.HFReference = m_HFReference;
    p.LFReference = m_LFReference;
    p.Diffusion = m_Diffusion;
    p.Density = m_Density;
    return p;
}

// Makes the members mirror the chosen row. For an own-values preset the set was built from these
// same members, so copying it back leaves them as they were.
void AudioReverbZone::ApplyPreset()
{
    FMOD::REVERB_PROPERTIES p = GetReverbProperties(m_ReverbPreset);
    m_Room = p.Room;
    m_RoomHF = p.RoomHF;
    m_RoomLF = p.RoomLF;
    m_DecayTime = p.DecayTime;
    m_DecayHFRatio = p.DecayHFRatio;
    m_Reflections = p.Reflections;
    m_ReflectionsDelay = p.ReflectionsDelay;
    m_Reverb = p.Reverb;
    m_ReverbDelay = p.ReverbDelay;
    m_HFReference = p.HFReference;
    m_LFReference = p.LFReference;
    m_Diffusion = p.Diffusion;
    m_Density = p.Density;
    m_RoomRolloffFactor = 0;
}

// Sends everything, distances and properties. Code that writes the public members directly has to
// call this for the reverb properties to reach the kit.
void AudioReverbZone::UpdateReverb()
{
    if (!m_ReverbObject)
        return;
    FMOD::VECTOR position = ToKit(GetWorldPosition(*this));
    m_ReverbObject.set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    FMOD::REVERB_PROPERTIES properties = GetReverbProperties(m_ReverbPreset);
    m_ReverbObject.setProperties(&properties);
}

// Can be called again: an existing kit object is kept and just made active. While the kit isn't
// running no object is created, and UpdateReverb returns early.
void AudioReverbZone::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!m_ReverbObject && manager != nullptr && manager->GetFMODSystem() != nullptr)
        CheckFMODResult(manager->GetFMODSystem()->createReverb(&m_ReverbObject), kAudioReverbZoneFile, __LINE__);
    m_ReverbObject.setActive(true);
    UpdateReverb();
}

void AudioReverbZone::Cleanup()
{
    m_ReverbObject.release();
    // The empty handle makes the next Init create a new object and keeps UpdateReverb from using
    // the released one.
    m_ReverbObject = FMOD::Reverb();
}

void AudioReverbZone::SetReverbPreset(int preset)
{
    if (preset == m_ReverbPreset)
        return;
    m_ReverbPreset = preset;
    // Going from preset 1 to 27 keeps row 1's values in the members, which gives own settings a
    // starting point equal to the last preset.
    ApplyPreset();
    UpdateReverb();
}

void AudioReverbZone::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // For a table preset the row replaces whatever values were loaded, so a stored zone follows
    // the table rather than its saved copy of it.
    ApplyPreset();
    UpdateReverb();
}

// Sends only the position and the two radii, the part that changes as the game object moves; the
// properties stay as UpdateReverb last set them.
void AudioReverbZone::Update()
{
    FMOD::VECTOR position = ToKit(GetWorldPosition(*this));
    m_ReverbObject.set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::AddToManager()
{
    // Runs before the zone is listed, so the kit object is in place by the time the manager can
    // call Update.
    Init();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddReverbZone(m_Node);
}

void AudioReverbZone::RemoveFromManager()
{
    // The kit object is kept, inactive, so enabling the zone again reuses it through Init.
    m_ReverbObject.setActive(false);
    m_Node.RemoveFromList();
}
