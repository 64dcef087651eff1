using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Audio
{
    [TestFixture]
    public class AudioFilterTests
    {
        // A filter needs the source whose sound it shapes.
        static T Add<T>(string name)
            where T : Component
        {
            GameObject gameObject = new GameObject(name, typeof(AudioSource));
            return (T)gameObject.AddComponent(typeof(T));
        }

        [Test]
        public void FiltersStoreWhatTheyAreGivenAndTheEchoKeepsWholeMilliseconds()
        {
            var echo = Add<AudioEchoFilter>("echo");
            var delays = new[] { new { Set = 250.7f, Stored = 250f }, new { Set = -5f, Stored = 0f },
                                 new { Set = 12f, Stored = 12f } };
            foreach (var c in delays)
            {
                echo.delay = c.Set;
                Assert.AreEqual(c.Stored, echo.delay, "delay set to " + c.Set);
            }
            echo.wetMix = 7f;
            Assert.AreEqual(7f, echo.wetMix, "no clamp");
            var lowPass = Add<AudioLowPassFilter>("low pass");
            lowPass.cutoffFrequency = 1234.5f;
            lowPass.lowpassResonaceQ = 3f;
            Assert.AreEqual(1234.5f, lowPass.cutoffFrequency);
            Assert.AreEqual(3f, lowPass.lowpassResonaceQ);
            var chorus = Add<AudioChorusFilter>("chorus");
            chorus.feedback = 0.25f;
            Assert.AreEqual(0.25f, chorus.feedback);
        }

        [Test]
        public void AReverbFiltersPresetReplacesItsValuesButTheDryLevel()
        {
            var reverb = Add<AudioReverbFilter>("reverb filter");
            reverb.reverbPreset = AudioReverbPreset.User;
            reverb.room = -500f;
            Assert.AreEqual(-500f, reverb.room, "the filter's own value under User");
            reverb.reverbPreset = AudioReverbPreset.Generic;
            float presetRoom = reverb.room;
            Assert.AreNotEqual(-500f, presetRoom, "the preset's room replaces it");
            reverb.room = -500f;
            Assert.AreEqual(presetRoom, reverb.room, "a value set under a preset is replaced at once");
            reverb.dryLevel = -500f;
            Assert.AreEqual(-500f, reverb.dryLevel, "the dry level is never the preset's");
            reverb.reverbPreset = (AudioReverbPreset)(-3);
            reverb.room = -700f;
            Assert.AreEqual(-700f, reverb.room, "a negative preset is the filter's own values");
        }

        [Test]
        public void AReverbZoneClampsEveryPropertyAndStartsFromItsPreset()
        {
            var zone = Add<AudioReverbZone>("zone");
            Assert.AreEqual(10f, zone.minDistance);
            Assert.AreEqual(15f, zone.maxDistance);
            Assert.AreEqual(AudioReverbPreset.Generic, zone.reverbPreset);
            int genericRoom = zone.room;

            zone.room = 500;
            Assert.AreEqual(0, zone.room);
            zone.room = -20000;
            Assert.AreEqual(-10000, zone.room);
            zone.decayTime = 30f;
            Assert.AreEqual(20f, zone.decayTime);
            zone.HFReference = 10f;
            Assert.AreEqual(1000f, zone.HFReference);
            zone.minDistance = -5f;
            Assert.AreEqual(0f, zone.minDistance);
            zone.minDistance = 8f;
            zone.maxDistance = 3f;
            Assert.AreEqual(8f, zone.maxDistance, "never below the inner radius");

            zone.reverbPreset = AudioReverbPreset.Generic;
            Assert.AreEqual(-10000, zone.room, "the same preset changes nothing");
            zone.reverbPreset = AudioReverbPreset.Cave;
            zone.reverbPreset = AudioReverbPreset.Generic;
            Assert.AreEqual(genericRoom, zone.room, "another preset loads its values");
            Assert.AreEqual(8f, zone.minDistance, "but keeps the distances");
        }
    }
}
