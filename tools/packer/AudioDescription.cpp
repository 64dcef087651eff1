/*
 * Turns the "audio" key of AudioClip objects into the fields of a finished clip. The sound is
 * either read from a file or synthesised; its leading bytes then decide the type, and its bytes go
 * into the scene as numbers. ExpandAudio does this for one object, with the checks on the
 * description made before a file is read, and ExpandAudioDescriptions runs it over the scene until
 * one fails. Objects expanded before a failure stay changed.
 */
#include "tools/packer/AudioDescription.h"
#include "tools/packer/FileContents.h"
#include "tools/packer/JsonChecks.h"
#include "tools/packer/SoundSynthesis.h"
#include <nlohmann/json.hpp>

namespace
{
    // Short effects are kilobytes; this only bounds the read of a wrong path.
    constexpr size_t kMaxSoundBytes = 64u << 20;
    // The audio kit's sound types of the two containers.
    constexpr int kWavType = 20;
    constexpr int kOggVorbisType = 14;
    // The clip's load type that decodes the whole sound when it loads.
    constexpr int kDecompressOnLoad = 0;

    // Tells the container by its leading bytes, not by the file's name; -1 means neither kind.
    int ContainerType(const std::string& bytes)
    {
        // A WAV file starts with "RIFF", a four byte size and then "WAVE" at offset 8. The length
        // is tested first, since compare throws when its offset lies past the end.
        if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
            return kWavType;
        if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
            return kOggVorbisType;
        return -1;
    }

    bool ExpandAudio(nlohmann::json& object, const std::string& folder, std::string& error)
    {
        const nlohmann::json& audio = object["audio"];
        std::string unknown;
        if (!audio.is_object() || FindUnknownKey(audio, { "file", "synth", "3d" }, unknown))
        {
            error = "\"audio\" takes \"file\" or \"synth\", and \"3d\"" +
                    (unknown.empty() ? std::string() : ", not \"" + unknown + "\"");
            return false;
        }
        // A missing "class" is added as null by the lookup and fails the string test, so it gets
        // the same message as a wrong class.
        if (!object["class"].is_string() || object["class"].get<std::string>() != "AudioClip")
        {
            error = "\"audio\" fills the data of an AudioClip";
            return false;
        }
        const bool synthesised = audio.contains("synth");
        // The two are equal when both keys are present or both are missing, so one test refuses
        // both cases.
        if (synthesised == audio.contains("file"))
        {
            error = "\"audio\" takes one of \"file\" and \"synth\"";
            return false;
        }
        if (!synthesised && (!audio["file"].is_string() || audio["file"].get<std::string>().empty()))
        {
            error = "\"audio\" needs a \"file\" path";
            return false;
        }
        if (audio.contains("3d") && !audio["3d"].is_boolean())
        {
            error = "the audio's \"3d\" is true or false";
            return false;
        }
        nlohmann::json& fields = object["fields"];
        if (fields.is_null())
            fields = nlohmann::json::object();
        // Data given by hand would clash with what is filled in below, so it is refused and not
        // overwritten.
        for (const char* field : { "m_AudioData", "m_Type", "m_Stream" })
            if (!fields.is_object() || fields.contains(field))
            {
                error = std::string("the field '") + field + "' comes from the \"audio\" description";
                return false;
            }
        std::string bytes;
        if (synthesised && !SynthesiseSound(audio["synth"], bytes, error))
            return false;
        if (!synthesised)
        {
            const std::string name = audio["file"].get<std::string>();
            // A path starting with "/" is used as it is; any other is taken from folder.
            const std::string path = name.starts_with("/") ? name : folder + "/" + name;
            if (!ReadFileContents(path, kMaxSoundBytes, bytes, error))
                return false;
            if (ContainerType(bytes) < 0)
            {
                error = path + " is neither a WAV nor an Ogg file";
                return false;
            }
        }
        const int type = ContainerType(bytes);
        nlohmann::json data = nlohmann::json::array();
        // Each byte becomes one number from 0 to 255. The cast matters where char is signed: byte
        // 0xFF would otherwise be stored as -1.
        for (char byte : bytes)
            data.push_back(uint8_t(byte));
        fields["m_AudioData"] = std::move(data);
        fields["m_Type"] = type;
        fields["m_Stream"] = kDecompressOnLoad;
        // A clip is 3D unless the description says false.
        fields["m_3D"] = audio.contains("3d") ? audio["3d"].get<bool>() : true;
        // Must come last, because audio refers into this key and the line above still reads it.
        object.erase("audio");
        return true;
    }
}

// A scene without an "objects" array is left alone and counts as success, as do objects without
// "audio".
bool ExpandAudioDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true;
    nlohmann::json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("audio") && !ExpandAudio(objects[i], folder, error))
        {
            // Puts the object's index in front, so the message reads like "object 4: \"audio\"
            // needs a \"file\" path".
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}
