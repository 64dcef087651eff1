/*
 * Carries out the per-step positioning of a source and computes its distance gain. Update and
 * FixedUpdate first settle the velocity mode, then the one that matches it calls UpdateSource,
 * which passes each live channel to UpdateChannel3D. GetRolloffVolume stands apart from that path:
 * it uses only the distance it is given, the source's settings and the manager's rolloff scale.
 */
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Graphics/Transform/BodyVelocity.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include <algorithm>

// The 3D side of a source: each update moves its channels to the game object with a velocity for the
// Doppler effect, drops ended one-shots, and drives pan level, spread and a low-pass filter from curves
// over the normalised listener distance; and the distance gain the kit asks for.
namespace
{
    // Span of the low-pass sweep: a curve level of 0 leaves the cutoff at kMaxFilterCutoff, and
    // 0.5 lowers it by 10995.
    const float kCutoffRange = 21990.0F;

}

// Replaces the automatic mode with a definite one, so the manager is asked once and not at each
// step. Without a game object the mode stays automatic and neither update moves the source.
void AudioSource::ResolveUpdateMode()
{
    if (m_VelocityUpdateMode == kVelocityUpdateAuto && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
}

void AudioSource::Update()
{
    ResolveUpdateMode();
    if (m_VelocityUpdateMode == kVelocityUpdateDynamic)
        UpdateSource();
}

void AudioSource::FixedUpdate()
{
    ResolveUpdateMode();
    if (m_VelocityUpdateMode == kVelocityUpdateFixed)
        UpdateSource();
}

void AudioSource::UpdateSource()
{
    if (!GetEnabled() || !IsActive())
        return;
    // The index advances only past a record that is kept; after an erase the next record has slid
    // into the same slot.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot* shot = m_OneShots[i];
        bool playing = false;
        if (shot->channel.isPlaying(&playing) == FMOD::FMOD_OK && playing && UpdateChannel3D(shot->channel))
        {
            ++i;
            continue;
        }
        // The stop comes before the delete because the channel handle lives in the record.
        shot->channel.stop();
        delete shot;
        m_OneShots.erase(m_OneShots.begin() + ptrdiff_t(i));
    }
    if (!m_Channel)
        return;
    bool paused = false;
    // Emptying a dead handle lets later updates return early. A channel that is merely paused
    // keeps its handle but is not moved.
    if (m_Channel.getPaused(&paused) == FMOD::FMOD_ERR_INVALID_HANDLE)
        m_Channel = FMOD::Channel();
    else if (!paused)
        UpdateChannel3D(m_Channel);
}

bool AudioSource::UpdateChannel3D(FMOD::Channel channel)
{
    bool playing = false;
    if (!channel || channel.isPlaying(&playing) == FMOD::FMOD_ERR_INVALID_HANDLE)
        return false;
    const Transform* transform = QueryComponent<Transform>();
    Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    Vector3f velocity;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !GetBodyVelocity(*gameObject, velocity))
        velocity = (position - m_LastPosition) * GetTimeManager().GetInvDeltaTime();
    FMOD::VECTOR orientation =
        ToKit(transform != nullptr ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1));
    channel.set3DConeOrientation(&orientation);
    FMOD::VECTOR kitPosition = ToKit(position), kitVelocity = ToKit(velocity);
    channel.set3DAttributes(&kitPosition, &kitVelocity);
    AudioManager* manager = GetAudioManagerPtr();
    // Without a listener there is no distance, so pan level, spread and filter cutoff keep their
    // last values.
    if (AudioListener* listener = manager != nullptr ? manager->GetFirstListener() : nullptr)
    {
        // 1 at the maximum distance: 5 units away with a maximum of 20 gives 0.25.
        float t = Magnitude(position - listener->GetLastPosition()) / m_MaxDistance;
        channel.set3DPanLevel(std::clamp(EvaluateDistanceCurve(m_PanLevelCustomCurve, t), 0.0F, 1.0F));
        if (GetAudioClip() != nullptr)
            channel.set3DSpread(std::clamp(EvaluateDistanceCurve(m_SpreadCustomCurve, t) * 360.0F, 0.0F, 360.0F));
        auto* lowPass =
            static_cast<AudioLowPassFilter*>(GetGameObject().QueryComponentByClassID(kAudioLowPassFilterClassID));
        // With fewer than two keys the curve does not drive the filter, and its own cutoff stands.
        if (lowPass != nullptr && lowPass->lowpassLevelCustomCurve.GetKeyCount() > 1)
        {
            float level = lowPass->lowpassLevelCustomCurve.EvaluateClamp(t);
            lowPass->m_CutoffFrequency = kMaxFilterCutoff - kCutoffRange * level;
            lowPass->Update();
        }
    }
    m_LastPosition = position;
    return true;
}

float AudioSource::GetRolloffVolume(float distance) const
{
    float gain;
    float minDistance = m_MinDistance, maxDistance = m_MaxDistance;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic: {
        AudioManager* manager = GetAudioManagerPtr();
        float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0F;
        // Stretches only the part beyond the minimum: minimum 1, scale 2 and distance 3 give 1 + 2
        // * 2 = 5, hence a gain of 0.2.
        if (distance > minDistance && scale != 1.0F)
            distance = minDistance + scale * (distance - minDistance);
        // The floor avoids a division by zero at the source itself.
        gain = minDistance / std::max(distance, 0.000001F);
        break;
    }
    case kRolloffLinear:
        // From 1 to 11, a distance of 6 gives 5 / 10 = 0.5. An empty or reversed range gives full
        // gain instead of dividing by it.
        gain = maxDistance - minDistance <= 0 ? 1.0F : (maxDistance - distance) / (maxDistance - minDistance);
        break;
    case kRolloffCustom: gain = maxDistance <= 0 ? 1.0F : m_RolloffCustomCurve.Evaluate(distance / maxDistance); break;
    default: return 1.0F;
    }
    // Needed inside the minimum distance, where both formulas exceed 1, and past the maximum,
    // where the linear one turns negative.
    return std::clamp(gain, 0.0F, 1.0F);
}
