/*
 * Plays one alert sound file from the bundle through FMOD and frees it once it has ended. The
 * playing flag guards the shared sound and channel, which mean something only while it is set.
 * Starting an alert ends the previous one first, and a finished one is released by the regular
 * update.
 */
#include "PlatformDependent/iPhonePlayer/NotificationSound.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/LocalNotifications.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Misc/Player.h"

namespace
{
    // The device refuses alert sounds longer than this and plays its default one instead.
    const unsigned int kMaxAlertMilliseconds = 30000;

    bool s_Playing = false;
    FMOD::Sound s_Sound;
    FMOD::Channel s_Channel;

    FMOD::System* AudioSystem()
    {
        AudioManager* audio = GetAudioManagerPtr();
        return audio != nullptr && audio->IsAudioRunning() ? audio->GetFMODSystem() : nullptr;
    }

    // A name from a script or a payload names a file of the bundle, never a path out of it.
    bool IsPlainFileName(const std::string& name)
    {
        return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
               name.find('\0') == std::string::npos;
    }
}

bool PlayNotificationSound(const std::string& soundName)
{
    // Comes before the checks, so a request that ends up playing nothing still silences the
    // current alert.
    StopNotificationSound();
    FMOD::System* system = AudioSystem();
    if (system == nullptr || soundName == host::kDefaultNotificationSoundName || !IsPlainFileName(soundName))
        return false;
    const std::string path = host::GetBundlePath() + "/Data/Raw/" + soundName;
    if (system->createSound(path.c_str(), FMOD::FMOD_2D | FMOD::FMOD_SOFTWARE | FMOD::FMOD_CREATESAMPLE, nullptr,
                            &s_Sound) != FMOD::FMOD_OK)
        return false;
    unsigned int length = 0;
    // The sound exists from here on while the flag is still unset, so a failure must release it
    // directly; StopNotificationSound would return early. Exactly 30000 milliseconds is still
    // accepted.
    if (s_Sound.getLength(&length, FMOD::FMOD_TIMEUNIT_MS) != FMOD::FMOD_OK || length > kMaxAlertMilliseconds ||
        system->playSound(FMOD::FMOD_CHANNEL_FREE, s_Sound, false, &s_Channel) != FMOD::FMOD_OK)
    {
        s_Sound.release();
        return false;
    }
    s_Playing = true;
    return true;
}

bool IsNotificationSoundPlaying()
{
    bool playing = false;
    // A channel that reports an error counts as ended, which lets the update release its sound.
    return s_Playing && s_Channel.isPlaying(&playing) == FMOD::FMOD_OK && playing;
}

void UpdateNotificationSound()
{
    if (!s_Playing)
        return;
    if (!IsNotificationSoundPlaying())
    {
        StopNotificationSound();
        return;
    }
    if (GetPlayerRunState() != kPlayerRunning)
        if (FMOD::System* system = AudioSystem())
            system->update();
}

void StopNotificationSound()
{
    if (!s_Playing)
        return;
    s_Channel.stop();
    s_Sound.release();
    s_Playing = false;
}
