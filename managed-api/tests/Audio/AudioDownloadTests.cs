using System;
using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Audio
{
    // Clips of sounds downloaded from the local test server (the script ZIRUZ_HTTP_TEST_SERVER names),
    // serving the files that sox, lame and oggenc made (ZIRUZ_AUDIO_FILES).
    [TestFixture]
    public class AudioDownloadTests
    {
        LocalHttpServer m_Server;
        string m_Files;

        [TestFixtureSetUp]
        public void StartServer()
        {
            m_Files = Environment.GetEnvironmentVariable("ZIRUZ_AUDIO_FILES");
            m_Server = new LocalHttpServer(m_Files);
        }

        [TestFixtureTearDown]
        public void StopServer() { m_Server.Dispose(); }

        string Url(string path) { return m_Server.Url(path); }

        // Frames until the download, which runs on its own threads, ends however slowly a loaded
        // machine lets it.
        static WWW Finish(WWW www)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!www.isDone && clock.Elapsed.TotalSeconds < 60)
            {
                AudioPlayer.Run(1);
                System.Threading.Thread.Sleep(2);
            }
            Assert.IsTrue(www.isDone, "the download ends");
            return www;
        }

        // What the independent decoder made of a file: channels, rate and frames from its WAV header.
        struct Reference
        {
            public int Channels, Frequency, Frames;

            public static Reference Of(string path)
            {
                byte[] wav = File.ReadAllBytes(path);
                var reference = new Reference { Channels = BitConverter.ToInt16(wav, 22),
                                                Frequency = BitConverter.ToInt32(wav, 24) };
                int bytesPerFrame = BitConverter.ToInt16(wav, 32);
                // The chunks after "fmt " up to "data", whose size gives the frames.
                for (int at = 12; at + 8 <= wav.Length; at += 8 + BitConverter.ToInt32(wav, at + 4))
                    if (wav[at] == 'd' && wav[at + 1] == 'a' && wav[at + 2] == 't' && wav[at + 3] == 'a')
                        reference.Frames = BitConverter.ToInt32(wav, at + 4) / bytesPerFrame;
                return reference;
            }
        }

        [Test]
        public void DownloadedSoundsPlayWithTheDecodersLengthAndChannels()
        {
            var cases = new[] {
                new { File = "tone.wav", Type = AudioType.WAV, Reference = "tone.wav" },
                new { File = "tone.mp3", Type = AudioType.MPEG, Reference = "tone-mp3.wav" },
                new { File = "voice.ogg", Type = AudioType.OGGVORBIS, Reference = "voice-ogg.wav" },
            };
            foreach (var c in cases)
                using (WWW www = Finish(new WWW(Url("/files/" + c.File))))
                {
                    Reference expected = Reference.Of(Path.Combine(m_Files, c.Reference));
                    AudioClip clip = www.GetAudioClip(false, false, c.Type);
                    Assert.IsNotNull(clip, c.File);
                    Assert.IsTrue(clip.isReadyToPlay, c.File);
                    Assert.AreEqual(expected.Channels, clip.channels, c.File + " channels");
                    Assert.AreEqual(expected.Frequency, clip.frequency, c.File + " frequency");
                    Assert.AreEqual(expected.Frames, clip.samples, c.File + " samples");
                    Assert.AreEqual((float)expected.Frames / expected.Frequency, clip.length, 1e-3f,
                                    c.File + " length");

                    AudioSource source = AudioPlayer.NewSource(c.File);
                    source.clip = clip;
                    source.Play();
                    // The kit keeps a channel's recent samples from the first query on.
                    float[] wave = source.GetOutputData(256, 0);
                    AudioPlayer.Run(5);
                    Assert.IsTrue(source.isPlaying, c.File + " plays");
                    source.GetOutputData(wave, 0);
                    Assert.IsTrue(Array.Exists(wave, s => s != 0), c.File + " is heard");
                    source.Stop();
                }
        }

        [Test]
        public void TheOggVorbisPropertyDecodesTheFinishedDownload()
        {
            using (WWW www = new WWW(Url("/files/voice.ogg")))
            {
#pragma warning disable 618 // the retired property is what is tested
                Assert.IsNull(www.oggVorbis, "nothing before the end");
                Finish(www);
                AudioClip clip = www.oggVorbis;
#pragma warning restore 618
                Reference expected = Reference.Of(Path.Combine(m_Files, "voice-ogg.wav"));
                Assert.IsNotNull(clip);
                Assert.AreEqual(expected.Channels, clip.channels);
                Assert.AreEqual(expected.Frames, clip.samples);
            }
        }

        [Test]
        public void TheTypeComesFromTheExtensionInAnyCaseOrIsReported()
        {
            using (WWW www = Finish(new WWW(Url("/files/tone.wav")))) Assert.IsNotNull(www.GetAudioClip(false), "wav");
            PlayerProbe.TakeLog();
            var unknown = new[] { Url("/files/voice.ogg"), Url("/files/tone.wav?x=1") };
            foreach (string url in unknown)
                using (WWW www = Finish(new WWW(url)))
                {
                    Assert.IsNull(www.GetAudioClip(false, false), url);
                    Assert.AreEqual(1,
                                    AudioPlayer
                                        .Logged("Unable to determine the audio type from the URL (" + url +
                                                ") . Please specify the type.")
                                        .Length,
                                    url);
                }
        }

        [Test]
        public void AClipIsReadyOnceItsDownloadEnds()
        {
            foreach (bool stream in new[] { false, true })
                using (WWW www = new WWW(Url("/files/tone.wav")))
                {
                    AudioClip clip = www.GetAudioClip(false, stream, AudioType.WAV);
                    Assert.IsNotNull(clip);
                    Assert.IsFalse(clip.isReadyToPlay, "nothing has arrived yet, stream " + stream);
                    Finish(www);
                    Assert.IsTrue(clip.isReadyToPlay, "the download has ended, stream " + stream);
                    Assert.AreEqual(2, clip.channels);
                }
        }

        [Test]
        public void ATruncatedDownloadGivesNoSoundAndReportsItsError()
        {
            using (WWW www = new WWW(Url("/broken/100000")))
            {
                AudioClip clip = www.GetAudioClip(false, false, AudioType.WAV);
                Finish(www);
                Assert.IsNotNull(www.error, "the transfer failed");
                PlayerProbe.TakeLog();
                Assert.IsFalse(clip.isReadyToPlay);
                Assert.AreEqual(0, clip.samples);
                Assert.AreEqual(1, AudioPlayer
                                       .Logged("You are trying to load data from a www stream which had the " +
                                               "following error when downloading.\n" + www.error)
                                       .Length);
            }
        }
    }
}
