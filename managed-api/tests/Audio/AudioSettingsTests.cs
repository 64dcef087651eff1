using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Audio
{
    [TestFixture]
    public class AudioSettingsTests
    {
        [Test]
        public void TheOutputsSettingsReadBackAndTheSameRateChangesNothing()
        {
            int rate = AudioSettings.outputSampleRate;
            Assert.That(rate, Is.InRange(8000, 192000));
            int bufferLength, buffers;
            AudioSettings.GetDSPBufferSize(out bufferLength, out buffers);
            Assert.That(bufferLength, Is.GreaterThan(0));
            Assert.That(buffers, Is.GreaterThan(1));
            Assert.AreEqual(AudioSpeakerMode.Stereo, AudioSettings.speakerMode);

            AudioSource source = AudioPlayer.NewSource("kept");
            source.clip = AudioClip.Create("kept", 44100 * 2, 1, 44100, false, false);
            source.Play();
            AudioPlayer.Run(1);
            AudioSettings.outputSampleRate = rate;
            Assert.IsTrue(source.isPlaying, "no restart for the current rate");
            source.Stop();
        }

        [Test]
        public void ListenerVolumeAndPauseActOnEverythingHeard()
        {
            float volume = AudioListener.volume;
            AudioListener.volume = 0.5f;
            Assert.AreEqual(0.5f, AudioListener.volume);
            AudioListener.volume = volume;

            AudioSource playing = AudioPlayer.NewSource("paused with all");
            AudioSource stopped = AudioPlayer.NewSource("stays stopped");
            playing.clip = stopped.clip = AudioClip.Create("paused", 44100 * 2, 1, 44100, false, false);
            playing.Play();
            AudioPlayer.Run(1);
            AudioListener.pause = true;
            Assert.IsTrue(AudioListener.pause);
            Assert.IsFalse(playing.isPlaying);
            AudioListener.pause = false;
            Assert.IsTrue(playing.isPlaying, "resumed");
            Assert.IsFalse(stopped.isPlaying, "only what the pause stopped resumes");
            playing.Stop();
        }

        [Test]
        public void TheListenersArraysAreFilledInPlaceOrMadeOfTheCount()
        {
            float[] made = AudioListener.GetOutputData(1024, 0);
            Assert.AreEqual(1024, made.Length);
            float[] spectrum = new float[512];
            for (int i = 0; i < spectrum.Length; ++i)
                spectrum[i] = -1f;
            AudioListener.GetSpectrumData(spectrum, 0, FFTWindow.BlackmanHarris);
            Assert.IsFalse(Array.Exists(spectrum, v => v < 0f), "a spectrum has no negative magnitude");
            Assert.Throws<OverflowException>(() => AudioListener.GetOutputData(-1, 0));
        }

        [Test]
        public void TheMicrophoneRecordsIntoANewClipAndReportsBadArguments()
        {
            Assert.IsTrue(Application.HasUserAuthorization(UserAuthorization.Microphone), "the player is authorized");
            string[] devices = Microphone.devices;
            Assert.That(devices.Length, Is.GreaterThanOrEqualTo(1), "a capture device or the kit's test source");
            PlayerProbe.TakeLog();
            Assert.IsNull(Microphone.Start(null, false, 0, 44100));
            Assert.AreEqual(1, AudioPlayer.Logged("Length of the recording must be greater than zero (0)").Length);
            Assert.IsNull(Microphone.Start("", true, 10, 0));
            Assert.AreEqual(1, AudioPlayer.Logged("Frequency must be greater than zero (0)").Length);

            AudioClip clip = Microphone.Start("no such device", false, 1, 22050);
            Assert.IsNotNull(clip, "an unknown name records from the first device");
            Assert.AreEqual("Microphone", clip.name);
            Assert.AreEqual(1, clip.channels);
            Assert.AreEqual(22050, clip.samples);
            Assert.IsTrue(Microphone.IsRecording(devices[0]));
            AudioPlayer.Run(3);
            Assert.That(Microphone.GetPosition(null), Is.InRange(1, 22049));
            int minFreq, maxFreq;
            Microphone.GetDeviceCaps(devices[0], out minFreq, out maxFreq);
            Assert.That(maxFreq, Is.GreaterThanOrEqualTo(minFreq));
            Microphone.End(null);
            Assert.IsFalse(Microphone.IsRecording(devices[0]));
        }
    }
}
