#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

// An AudioClip of a scene description may name a sound file under "audio" in place of its data:
//     { "id": 9, "class": "AudioClip", "audio": { "file": "Sounds/Footstep.wav", "3d": false },
//       "fields": { "m_Name": "Footstep" } }
// The file is a WAV (RIFF/WAVE) or an Ogg Vorbis file, which the build makes (with sox, say) in
// folder, the one the packed file goes to; a path may also be absolute. Its bytes become the clip's
// data, decompressed when it loads; "3d" (true when left out) makes the clip positional. In place of
// the file, "synth" describes a short effect the packer makes (SoundSynthesis.h).
// False, with a message naming the object, on any error.
bool ExpandAudioDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error);
