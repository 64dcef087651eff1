/*
 * Checks how an "audio" entry of a scene object is turned into AudioClip fields, first on the JSON
 * and then through the packer. One test writes small sound files to a temporary folder, expands a
 * scene that names them, compares the fields with the files' bytes and packs the same JSON. The
 * other expands faulty descriptions and looks for the reason in the error text. Both build their
 * scene with AudioScene, so the object under test is objects[0].
 */
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "tools/packer/AudioDescription.h"
#include "tools/packer/SceneDescription.h"
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // The default "m_Name" stands beside "audio" so that the first test can see that expansion
    // adds to the given fields instead of replacing them.
    nlohmann::json AudioScene(const char* className, const nlohmann::json& audio,
                              const nlohmann::json& fields = { { "m_Name", "Cue" } })
    {
        return { { "objects", { { { "id", 1 }, { "class", className }, { "audio", audio }, { "fields", fields } } } } };
    }

    // The container's header, then a few bytes that are no valid sound: the packer only sorts.
    const std::string kWav = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string("\0\x01\xff", 3);
    const std::string kOgg = std::string("OggS\0\x02", 6);
}

TEST(AudioDescription, TheFilesBytesAndContainerBecomeTheClipsData)
{
    TemporaryFolder folder;
    std::ofstream(folder / "step.wav", std::ios::binary) << kWav;
    std::ofstream(folder / "chord.ogg", std::ios::binary) << kOgg;
    struct Case
    {
        nlohmann::json audio;
        const std::string* bytes;
        int type;
        bool positional;
    };
    // Leaving "3d" out gives a positional clip. The last case names the file by a path that
    // already includes the folder, which must work as well as a bare name.
    const Case cases[] = {
        { { { "file", "step.wav" } }, &kWav, 20, true },
        { { { "file", "chord.ogg" }, { "3d", false } }, &kOgg, 14, false },
        { { { "file", folder / "step.wav" }, { "3d", true } }, &kWav, 20, true },
    };
    for (const Case& c : cases)
    {
        nlohmann::json scene = AudioScene("AudioClip", c.audio);
        std::string error;
        ASSERT_TRUE(ExpandAudioDescriptions(scene, folder.Path(), error)) << error;
        const nlohmann::json& object = scene["objects"][0];
        EXPECT_FALSE(object.contains("audio"));
        const nlohmann::json& fields = object["fields"];
        std::string data;
        // Going through int and char makes a byte such as 0xFF compare equal whether the JSON
        // holds it as 255 or as -1.
        for (const nlohmann::json& byte : fields["m_AudioData"])
            data.push_back(char(byte.get<int>()));
        EXPECT_EQ(data, *c.bytes) << c.audio.dump();
        EXPECT_EQ(fields["m_Type"], c.type);
        EXPECT_EQ(fields["m_Stream"], 0);
        EXPECT_EQ(fields["m_3D"], c.positional);
        EXPECT_EQ(fields["m_Name"], "Cue");
        PackedFile file;
        EXPECT_TRUE(PackSceneDescription(scene, file, error)) << error;
    }
}

TEST(AudioDescription, AMisplacedOrUnknownSoundIsRefusedWithItsReason)
{
    TemporaryFolder folder;
    std::ofstream(folder / "step.wav", std::ios::binary) << kWav;
    std::ofstream(folder / "notes.txt") << "no sound";
    struct Case
    {
        const char* className;
        nlohmann::json audio;
        nlohmann::json fields;
        const char* error;
    };
    // Each text is only a part of the message expected. notes.txt exists and is refused for its
    // content, while absent.wav is never written.
    const Case cases[] = {
        { "Texture2D",
          { { "file", "step.wav" } },
          nlohmann::json::object(),
          "\"audio\" fills the data of an AudioClip" },
        { "AudioClip", "step.wav", nlohmann::json::object(), "\"audio\" takes \"file\" or \"synth\", and \"3d\"" },
        { "AudioClip",
          { { "file", "step.wav" }, { "synth", { { "seconds", 1 }, { "frequency", 440 } } } },
          nlohmann::json::object(),
          "\"audio\" takes one of \"file\" and \"synth\"" },
        { "AudioClip", { { "file", "step.wav" }, { "loop", true } }, nlohmann::json::object(), "not \"loop\"" },
        { "AudioClip", { { "file", "" } }, nlohmann::json::object(), "\"audio\" needs a \"file\" path" },
        { "AudioClip", { { "file", "step.wav" }, { "3d", 1 } }, nlohmann::json::object(), "\"3d\" is true or false" },
        { "AudioClip",
          { { "file", "step.wav" } },
          { { "m_Type", 20 } },
          "the field 'm_Type' comes from the \"audio\" description" },
        { "AudioClip", { { "file", "notes.txt" } }, nlohmann::json::object(), "is neither a WAV nor an Ogg file" },
        { "AudioClip", { { "file", "absent.wav" } }, nlohmann::json::object(), "absent.wav" },
    };
    for (const Case& c : cases)
    {
        nlohmann::json scene = AudioScene(c.className, c.audio, c.fields);
        std::string error;
        EXPECT_FALSE(ExpandAudioDescriptions(scene, folder.Path(), error)) << c.audio.dump();
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // rfind from position 0 matches only at the start. The 0 in the text is the place in the
        // array, as the object's id is 1.
        EXPECT_EQ(error.rfind("object 0: ", 0), 0u) << error;
    }
}
