using System;
using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Audio
{
    // One player for the whole assembly, on an empty level, its audio mixed into a WAV file one block
    // per frame, so what the tests play can be read back sample by sample.
    [SetUpFixture]
    public class AudioPlayer
    {
        public const float kFrame = 0.02f;
        const int kWavHeaderBytes = 44;
        static string s_Output;

        [SetUp]
        public void StartThePlayer()
        {
            s_Output = Path.Combine(Path.GetTempPath(), "audio-api-" + Guid.NewGuid().ToString("N") + ".wav");
            PlayerProbe.SetAudioOutput(s_Output);
            string application = Path.Combine(Path.GetDirectoryName(typeof(AudioPlayer).Assembly.Location),
                                              "../../managed-api/tests/Audio/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void StopThePlayer()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            File.Delete(s_Output);
        }

        public static void Run(int frames) { PlayerProbe.RunFrames(frames, kFrame); }

        // The interleaved stereo samples mixed so far (the header's sizes are written at the close).
        public static float[] MixedSamples()
        {
            byte[] bytes = File.ReadAllBytes(s_Output);
            float[] samples = new float[(bytes.Length - kWavHeaderBytes) / 4];
            Buffer.BlockCopy(bytes, kWavHeaderBytes, samples, 0, samples.Length * 4);
            return samples;
        }

        public static AudioSource NewSource(string name)
        {
            return (AudioSource) new GameObject(name).AddComponent(typeof(AudioSource));
        }

        // The entries logged since the last call whose text contains the given one.
        public static string[] Logged(string text)
        {
            return Array.FindAll(PlayerProbe.TakeLog(), entry => entry.Contains(text));
        }
    }
}
