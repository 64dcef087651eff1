#pragma once
#include <string>

// The alert sound the system plays for a notification presented while the application is not
// active: a sound file the game ships in Data/Raw, played through the audio kit, one at a time (a
// new alert stops the one playing). The default sound, a name that is not a plain file name, and a
// file that is missing, cannot be read or lasts longer than 30 seconds all ask for the system's
// default sound, which this system does not have: nothing plays then, as on a device with its alert
// sounds off. Main thread only.

// True when the sound plays.
bool PlayNotificationSound(const std::string& soundName);
bool IsNotificationSoundPlaying();
// Releases an alert that has ended, and mixes the kit while the player loop, which updates it
// otherwise, is paused. The shell calls it once a frame.
void UpdateNotificationSound();
void StopNotificationSound();
