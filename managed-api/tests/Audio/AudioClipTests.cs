using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Audio
{
    [TestFixture]
    public class AudioClipTests
    {
        // Every sample a reader makes is its running index, exactly representable, so the mixed
        // output tells which sample landed where.
        static float Encode(int index) { return ((index % 60000) + 1) / 65536f; }
        static int Decode(float sample) { return (int)Math.Round(sample * 65536.0) - 1; }
        static bool IsSample(int index, float sample) { return Decode(sample) == index % 60000; }

        // A stereo reader of running sample indices that restarts where the kit sets it.
        class CountingReader
        {
            readonly object m_Lock = new object();
            int m_Next;
            readonly List<int> m_Positions = new List<int>();

            public void Read(float[] data)
            {
                lock (m_Lock) for (int i = 0; i < data.Length; ++i) data[i] = Encode(m_Next++);
            }

            public void SetPosition(int position)
            {
                lock (m_Lock)
                {
                    m_Positions.Add(position);
                    m_Next = position * 2;
                }
            }

            public int[] Positions
            {
                get {
                    lock (m_Lock) return m_Positions.ToArray();
                }
            }
        }

        static object Field(AudioClip clip, string name)
        {
            return typeof(AudioClip).GetField(name, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(clip);
        }

        static void Invoke(AudioClip clip, string name, object argument)
        {
            typeof(AudioClip)
                .GetMethod(name, BindingFlags.NonPublic | BindingFlags.Instance)
                .Invoke(clip, new[] { argument });
        }

        [Test]
        public void CreateMakesAScriptClipOfTheGivenFormat()
        {
            AudioClip clip = AudioClip.Create("plain", 44100, 1, 44100, false, false);
            Assert.AreEqual(44100, clip.samples);
            Assert.AreEqual(44100, clip.frequency);
            Assert.AreEqual(1, clip.channels);
            Assert.AreEqual(1.0f, clip.length, 1e-3f);
            Assert.IsTrue(clip.isReadyToPlay);
            Assert.AreEqual("plain", clip.name);
        }

        [Test]
        public void EachCreateAttachesOnlyTheCallbacksItIsGiven()
        {
            AudioClip.PCMReaderCallback reader = data =>
            {};
            AudioClip.PCMSetPositionCallback setPosition = position =>
            {};
            var cases = new[] {
                new { Clip = AudioClip.Create("none", 64, 1, 8000, false, true), Reader = false, SetPosition = false },
                new { Clip = AudioClip.Create("reader", 64, 1, 8000, false, true, reader), Reader = true,
                      SetPosition = false },
                new { Clip = AudioClip.Create("position", 64, 1, 8000, false, true, null, setPosition), Reader = false,
                      SetPosition = true },
                new { Clip = AudioClip.Create("both", 64, 1, 8000, false, true, reader, setPosition), Reader = true,
                      SetPosition = true },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.Reader, Field(c.Clip, "m_PCMReaderCallback") != null, c.Clip.name + " reader");
                Assert.AreEqual(c.SetPosition, Field(c.Clip, "m_PCMSetPositionCallback") != null,
                                c.Clip.name + " set-position");
            }
        }

        [Test]
        public void TheInvokersCallEveryCallbackInOrderAndNothingWithoutOne()
        {
            var calls = new List<string>();
            AudioClip.PCMReaderCallback reader = data => calls.Add("read " + data.Length);
            AudioClip clip = AudioClip.Create("twice", 64, 1, 8000, false, true, reader);
            typeof(AudioClip)
                .GetEvent("m_PCMReaderCallback", BindingFlags.NonPublic | BindingFlags.Instance)
                .GetAddMethod(true)
                .Invoke(clip, new object[] { (AudioClip.PCMReaderCallback)(data => calls.Add("second")) });
            Invoke(clip, "InvokePCMReaderCallback_Internal", new float[3]);
            Assert.AreEqual(new[] { "read 3", "second" }, calls.ToArray());

            AudioClip silent = AudioClip.Create("silent", 64, 1, 8000, false, true);
            float[] untouched = { 0.5f, -0.5f };
            Invoke(silent, "InvokePCMReaderCallback_Internal", untouched);
            Invoke(silent, "InvokePCMSetPositionCallback_Internal", 7);
            Assert.AreEqual(new[] { 0.5f, -0.5f }, untouched);
        }

        [Test]
        public void AClipThatDoesNotStreamIsReadWhenItIsMade()
        {
            var reader = new CountingReader();
            AudioClip clip = AudioClip.Create("filled", 500, 2, 22050, false, false, reader.Read);
            float[] samples = new float[1000];
            clip.GetData(samples, 0);
            for (int i = 0; i < samples.Length; ++i)
                Assert.IsTrue(IsSample(i, samples[i]), "sample " + i);
        }

        [Test]
        public void SetDataAndGetDataRoundTripAtAnyOffsetAndWrapAtTheEnd()
        {
            var cases = new[] {
                new { Offset = 0, Frames = 1000 },
                new { Offset = 100, Frames = 50 },
                new { Offset = 999, Frames = 1 },
                // Past the end the region continues at the start.
                new { Offset = 990, Frames = 20 },
            };
            foreach (var c in cases)
            {
                AudioClip clip = AudioClip.Create("data", 1000, 2, 44100, false, false);
                float[] written = new float[c.Frames * 2];
                for (int i = 0; i < written.Length; ++i)
                    written[i] = Encode(i + c.Offset);
                clip.SetData(written, c.Offset);
                float[] read = new float[written.Length];
                clip.GetData(read, c.Offset);
                Assert.AreEqual(written, read, "offset " + c.Offset + ", " + c.Frames + " frames");
                if (c.Offset + c.Frames > 1000)
                {
                    float[] start = new float[2];
                    clip.GetData(start, 0);
                    Assert.AreEqual(new[] { written[20], written[21] }, start, "the wrapped part lands at the start");
                }
            }
            Assert.IsEmpty(AudioPlayer.Logged("audioclip"), "nothing is reported for data that fits");
        }

        [Test]
        public void DataLongerThanTheClipIsCutWithAWarningAndStreamsRefuseData()
        {
            AudioClip clip = AudioClip.Create("short", 1000, 2, 44100, false, false);
            PlayerProbe.TakeLog();
            clip.SetData(new float[2048], 0);
            Assert.AreEqual(
                1, AudioPlayer.Logged("Data too long to fit the audioclip: short. 24 sample(s) discarded").Length);
            clip.GetData(new float[2048], 0);
            Assert.AreEqual(1,
                            AudioPlayer.Logged("Data longer than the AudioClip: short. 1000 sample(s) copied").Length);

            AudioClip streamed = AudioClip.Create("streamed", 1000, 2, 44100, false, true);
            float[] untouched = { 0.25f, 0.25f };
            streamed.SetData(untouched, 0);
            streamed.GetData(untouched, 0);
            Assert.AreEqual(new[] { 0.25f, 0.25f }, untouched);
            string[] log = PlayerProbe.TakeLog();
            Assert.AreEqual(1, Array.FindAll(log, e => e.Contains("Cannot set data on streamed sample")).Length);
            Assert.AreEqual(1, Array.FindAll(log, e => e.Contains("Cannot get data from streamed sample")).Length);
        }

        [Test]
        public void AStreamedReaderClipPlaysItsSamplesAndASeekMovesTheReader()
        {
            int rate = AudioSettings.outputSampleRate;
            var reader = new CountingReader();
            AudioClip clip =
                AudioClip.Create("counting", rate * 10, 2, rate, false, true, reader.Read, reader.SetPosition);
            int mixedBefore = AudioPlayer.MixedSamples().Length;
            AudioSource source = AudioPlayer.NewSource("counting source");
            source.clip = clip;
            source.Play();
            AudioPlayer.Run(10);
            float[] mixed = AudioPlayer.MixedSamples();
            int start = Array.FindIndex(mixed, mixedBefore, s => s != 0);
            Assert.That(start, Is.GreaterThanOrEqualTo(0), "the clip is heard");
            int played = mixed.Length - start;
            Assert.That(played, Is.GreaterThan(rate / 10), "several blocks were mixed");
            for (int i = 0; i < played; ++i)
                Assert.IsTrue(IsSample(i, mixed[start + i]), "mixed sample " + i + " is the reader's sample " + i);

            int target = rate * 3;
            source.timeSamples = target;
            AudioPlayer.Run(10);
            Assert.Contains(target, reader.Positions, "the seek reached the reader");
            float[] afterSeek = AudioPlayer.MixedSamples();
            int resumed = Array.FindIndex(afterSeek, mixed.Length, s => IsSample(target * 2, s));
            Assert.That(resumed, Is.GreaterThanOrEqualTo(0), "the samples from the new position are heard");
            for (int i = resumed; i < afterSeek.Length; ++i)
                Assert.IsTrue(IsSample(target * 2 + i - resumed, afterSeek[i]),
                              "mixed sample " + i + " after the seek");
            source.Stop();
        }
    }
}
