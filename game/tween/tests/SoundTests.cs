using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    [TestFixture]
    public class SoundTests : TweenFixture
    {
        const int kRate = 44100;

        static AudioClip ThreeSeconds()
        {
            AudioClip clip = AudioClip.Create("tone", 3 * kRate, 1, kRate, false, false);
            var samples = new float[3 * kRate];
            for (int i = 0; i < samples.Length; ++i)
                samples[i] = 0.5f * Mathf.Sin(2f * Mathf.PI * 440f * i / kRate);
            clip.SetData(samples, 0);
            return clip;
        }

        GameObject Speaker()
        {
            GameObject speaker = Make("Speaker", Vector3.zero, typeof(AudioSource));
            speaker.audio.volume = 0.8f;
            speaker.audio.pitch = 1f;
            return speaker;
        }

        [Test]
        public void LevelsFadeOnlyWhatIsGiven()
        {
            GameObject speaker = Speaker();
            TweenEngine.SoundLevelsGoal(speaker, TweenEngine.ArgsFromPairs("pitch", 2f, "duration", 1f));
            TweenPlayer.Run(26);
            Assert.AreEqual(1.5f, speaker.audio.pitch, 0.01f, "halfway, linearly");
            TweenPlayer.Run(30);
            Assert.AreEqual(2f, speaker.audio.pitch);
            Assert.AreEqual(0.8f, speaker.audio.volume, "the volume stays");
        }

        [Test]
        public void LevelsReturnFromTheGivenOnes()
        {
            GameObject speaker = Speaker();
            TweenEngine.SoundLevelsReturn(speaker, 0.1f, 0.5f, 0.5f);
            Assert.AreEqual(0.1f, speaker.audio.volume, 1e-6f, "at once");
            Assert.AreEqual(0.5f, speaker.audio.pitch, 1e-6f);
            TweenPlayer.Run(30);
            Assert.AreEqual(0.8f, speaker.audio.volume, 1e-6f);
            Assert.AreEqual(1f, speaker.audio.pitch, 1e-6f);
        }

        [Test]
        public void LevelsWithoutASourceLogAndFinish()
        {
            GameObject silent = Make("Silent");
            TweenEngine.SoundLevelsGoal(silent, 0.5f, 1f, 1f);
            TweenEngine.SoundLevelsReturn(silent, 0.5f, 1f, 1f);
            TweenPlayer.Run(2);
            Assert.AreEqual(2, TweenPlayer.Logged("has no audio source to fade").Length, "one for each launcher");
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
        }

        [TestCase(1f, 150)]
        [TestCase(2f, 75)]
        public void AClipTweenLastsAsLongAsTheClipPlays(float pitch, int frames)
        {
            GameObject speaker = Speaker();
            Recorder recorder = RecorderOn(speaker);
            int before = TweenPlayer.MixedSamples().Length;
            TweenEngine.PlaySoundClip(speaker,
                                      TweenEngine.ArgsFromPairs("clip", ThreeSeconds(), "pitch", pitch, "volume", 0.5f,
                                                                "onbegin", "Began", "ondone", "Done"));
            TweenPlayer.Run(frames + 5);
            Assert.AreEqual(frames, recorder.frames[1] - recorder.frames[0], 1);
            Assert.AreEqual(0.5f, speaker.audio.volume);
            float[] mixed = TweenPlayer.MixedSamples();
            float loudest = 0f;
            for (int i = before; i < mixed.Length; ++i)
                loudest = Mathf.Max(loudest, Mathf.Abs(mixed[i]));
            Assert.That(loudest, Is.GreaterThan(0.05f), "the pass began by playing the clip once");
        }

        [Test]
        public void AClipOnAnObjectWithoutASourceGetsOneThatStays()
        {
            GameObject host = Make("Host");
            TweenEngine.PlaySoundClip(host, ThreeSeconds(), 0f);
            TweenPlayer.Run(2);
            AudioSource added = host.audio;
            Assert.IsNotNull(added);
            Assert.IsFalse(added.playOnAwake);
            TweenEngine.StopTweensOn(host);
            TweenPlayer.Run(1);
            Assert.IsNotNull(host.audio, "it stays after the tween");
        }

        [Test]
        public void AClipAtAStandstillTakesNoTime()
        {
            GameObject speaker = Speaker();
            TweenEngine.PlaySoundClip(speaker, TweenEngine.ArgsFromPairs("clip", ThreeSeconds(), "pitch", 0f));
            TweenPlayer.Run(3);
            Assert.AreEqual(1, TweenPlayer.Logged("never plays the clip through").Length);
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
        }
    }
}
