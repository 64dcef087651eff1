using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Audio
{
    [TestFixture]
    public class AudioSourceTests
    {
        static AudioClip Tone(string name, int frames)
        {
            AudioClip clip = AudioClip.Create(name, frames, 1, 44100, false, false);
            float[] samples = new float[frames];
            for (int i = 0; i < frames; ++i)
                samples[i] = (float)Math.Sin(i * 0.05);
            clip.SetData(samples, 0);
            return clip;
        }

        [Test]
        public void SettingsAreClampedWhenStored()
        {
            AudioSource source = AudioPlayer.NewSource("clamped");
            var cases = new[] {
                new { Name = "volume", Set = (Action<float>)(v => source.volume = v),
                      Get = (Func<float>)(() => source.volume), Value = 1.5f, Stored = 1f },
                new { Name = "volume", Set = (Action<float>)(v => source.volume = v),
                      Get = (Func<float>)(() => source.volume), Value = -1f, Stored = 0f },
                new { Name = "pan", Set = (Action<float>)(v => source.pan = v), Get = (Func<float>)(() => source.pan),
                      Value = 2f, Stored = 1f },
                new { Name = "priority", Set = (Action<float>)(v => source.priority = (int)v),
                      Get = (Func<float>)(() => source.priority), Value = -5f, Stored = 0f },
                new { Name = "priority", Set = (Action<float>)(v => source.priority = (int)v),
                      Get = (Func<float>)(() => source.priority), Value = 300f, Stored = 255f },
                new { Name = "dopplerLevel", Set = (Action<float>)(v => source.dopplerLevel = v),
                      Get = (Func<float>)(() => source.dopplerLevel), Value = 9f, Stored = 5f },
                new { Name = "spread", Set = (Action<float>)(v => source.spread = v),
                      Get = (Func<float>)(() => source.spread), Value = 720f, Stored = 360f },
                new { Name = "spread", Set = (Action<float>)(v => source.spread = v),
                      Get = (Func<float>)(() => source.spread), Value = 90f, Stored = 90f },
                new { Name = "panLevel", Set = (Action<float>)(v => source.panLevel = v),
                      Get = (Func<float>)(() => source.panLevel), Value = 3f, Stored = 1f },
                new { Name = "minDistance", Set = (Action<float>)(v => source.minDistance = v),
                      Get = (Func<float>)(() => source.minDistance), Value = -3f, Stored = 0f },
            };
            foreach (var c in cases)
            {
                c.Set(c.Value);
                Assert.AreEqual(c.Stored, c.Get(), 1e-5f, c.Name + " set to " + c.Value);
            }
            source.minDistance = 4f;
            source.maxDistance = 2f;
            Assert.AreEqual(4f, source.maxDistance, "a maximum below the minimum becomes the minimum");
        }

        [Test]
        public void TheRetiredSettingsOnlyLogEvenOnADestroyedSource()
        {
            AudioSource source = AudioPlayer.NewSource("retired");
            VarurIzorov.Object.DestroyImmediate(source.gameObject);
            PlayerProbe.TakeLog();
            source.minVolume = 0.5f;
            Assert.AreEqual(0f, source.minVolume);
            Assert.AreEqual(0f, source.maxVolume);
            Assert.AreEqual(0f, source.rolloffFactor);
            string[] log = PlayerProbe.TakeLog();
            Assert.AreEqual(2, Array.FindAll(log, e => e.Contains("minVolume is not supported anymore.")).Length);
            Assert.AreEqual(1, Array.FindAll(log, e => e.Contains("maxVolume is not supported anymore.")).Length);
            Assert.Throws<NullReferenceException>(() =>
                                                  { float unused = source.volume; });
            Assert.DoesNotThrow(() => source.PlayOneShot(null), "a missing clip is tested before the source");
        }

        [Test]
        public void PlayStopPauseAndTheSameClipKeepsPlaying()
        {
            AudioSource source = AudioPlayer.NewSource("player");
            Assert.AreEqual(0f, source.time, "no clip, no time");
            float[] untouched = source.GetOutputData(256, 0);
            Assert.IsFalse(Array.Exists(untouched, s => s != 0), "nothing plays");
            AudioClip clip = Tone("tone", 44100 * 4);
            source.clip = clip;
            source.Play();
            AudioPlayer.Run(3);
            Assert.IsTrue(source.isPlaying);
            source.clip = clip;
            Assert.IsTrue(source.isPlaying, "the same clip changes nothing");
            source.Pause();
            Assert.IsFalse(source.isPlaying);
            source.Play();
            source.clip = Tone("other", 4410);
            Assert.IsFalse(source.isPlaying, "another clip stops the source");
            source.Play();
            source.PlayOneShot(clip);
            source.PlayOneShot(clip, 0.5f);
            AudioPlayer.Run(2);
            source.Stop();
            Assert.IsFalse(source.isPlaying);
        }

        [Test]
        public void ADelayedPlayStartsAfterTheReferenceRatesSamples()
        {
            int rate = AudioSettings.outputSampleRate;
            int bufferLength, buffers;
            AudioSettings.GetDSPBufferSize(out bufferLength, out buffers);
            AudioSource source = AudioPlayer.NewSource("delayed");
            source.clip = Tone("delayed tone", 44100 * 4);
            int before = AudioPlayer.MixedSamples().Length / 2;
            source.Play(44100 / 2);
            int frames = (rate / 2) / bufferLength + 3;
            AudioPlayer.Run(frames);
            float[] mixed = AudioPlayer.MixedSamples();
            int first = Array.FindIndex(mixed, before * 2, s => s != 0) / 2 - before;
            // The start counts from the manager's update in the frame of the call.
            Assert.That(first, Is.InRange(rate / 2, rate / 2 + bufferLength), "half a second of output samples");
            source.Stop();
        }

        [Test]
        public void PlayClipAtPointLeavesASourceThatGoesWithTheClip()
        {
            AudioClip clip = Tone("at point", 4410);
            AudioSource.PlayClipAtPoint(clip, new Vector3(1, 2, 3), 2.5f);
            AudioSource[] sources = (AudioSource[])VarurIzorov.Object.FindObjectsOfType(typeof(AudioSource));
            AudioSource made = Array.Find(sources, s => s.clip == clip);
            Assert.IsNotNull(made);
            Assert.AreEqual(new Vector3(1, 2, 3), made.transform.position);
            Assert.AreEqual(1f, made.volume, "clamped");
            Assert.IsTrue(made.isPlaying);
            AudioPlayer.Run((int)(clip.length / AudioPlayer.kFrame) + 2);
            Assert.IsTrue(made == null, "destroyed after the clip's length");
        }
    }
}
