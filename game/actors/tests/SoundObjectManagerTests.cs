using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The pooled effect sources and the music cross-fade.
    [TestFixture]
    public class SoundObjectManagerTests
    {
        readonly SceneMaker scene = new SceneMaker();
        SoundObjectManager sounds;
        AudioClip beep;
        int quality;

        [SetUp]
        public void MakeTheManager()
        {
            GameState.ResetSave();
            quality = QualityManager.Instance.Level;
            QualityManager.Instance.SetLevel(0);
            sounds = scene.Add<SoundObjectManager>("Sounds");
            sounds.soundEffectsOff = false;
            sounds.musicMuted = false;
            scene.Run(1);
            beep = scene.Keep(AudioClip.Create("Beep", 44100, 1, 44100, false, false));
        }

        [TearDown]
        public void ClearTheScene()
        {
            QualityManager.Instance.SetLevel(quality);
            scene.Clear();
        }

        AudioSource Source(int i) { return sounds.transform.GetChild(i).GetComponent<AudioSource>(); }

        [Test]
        public void EffectsTakeTheFirstIdleSourceAndABusyPoolDropsThem()
        {
            Assert.AreEqual(8, sounds.transform.childCount, "eight sources at the lowest quality");
            Assert.IsFalse(Source(0).playOnAwake);
            Assert.AreEqual(20f, Source(0).maxDistance);
            sounds.PlayClip(beep, new Vector3(1f, 2f, 3f), 0.5f, 1.01f);
            Assert.IsTrue(Source(0).isPlaying);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), Source(0).transform.position);
            Assert.AreEqual(0.5f, Source(0).volume, 1e-5f);
            Assert.AreEqual(1.01f, Source(0).pitch, 1e-5f);
            for (int i = 1; i < 8; i++)
                sounds.PlayClip(beep, Vector3.zero, 0.7f, 1f);
            for (int i = 0; i < 8; i++)
                Assert.IsTrue(Source(i).isPlaying, "source " + i);
            sounds.PlayClip(beep, new Vector3(9f, 9f, 9f), 0.1f, 1f);
            for (int i = 0; i < 8; i++)
                Assert.AreNotEqual(0.1f, Source(i).volume, "the ninth sound changes no source");
            Source(3).Stop();
            sounds.PlayClip(beep, new Vector3(4f, 0f, 0f), 0.2f, 1f);
            Assert.AreEqual(new Vector3(4f, 0f, 0f), Source(3).transform.position, "the lowest idle source");
        }

        [Test]
        public void SwitchedOffEffectsTouchNoSource()
        {
            sounds.SetSoundEffectsOff(true);
            sounds.PlayClip(beep, Vector3.one, 1f, 1f);
            for (int i = 0; i < sounds.transform.childCount; i++)
                Assert.IsFalse(Source(i).isPlaying);
        }

        [Test]
        public void MusicCrossFadesAndComesBackOnce()
        {
            GameObject player = scene.Make("Music player");
            player.tag = "Music";
            var music = (AudioSource)player.AddComponent(typeof(AudioSource));
            AudioClip first = scene.Keep(AudioClip.Create("First", 44100, 1, 44100, false, false));
            AudioClip second = scene.Keep(AudioClip.Create("Second", 44100, 1, 44100, false, false));
            music.clip = first;
            music.volume = 1f;
            sounds.RestorePreviousMusic(0f);
            Assert.IsNull(sounds.previousClip, "no earlier music to go back to");
            sounds.PlayMusic(null, 1f, 1f);
            Assert.AreEqual(first, music.clip);
            sounds.PlayMusic(second, 0f, 0.8f);
            scene.Run(1);
            Assert.AreEqual(second, music.clip, "a fade time of 0 switches at once");
            Assert.AreEqual(0.8f, music.volume, 1e-5f);
            Assert.AreEqual(first, sounds.previousClip);
            sounds.RestorePreviousMusic(0.4f);
            scene.Run(0.1f);
            Assert.GreaterOrEqual(music.volume, 0.8f * 0.4f - 1e-5f, "the fade-out stops at 40 %");
            scene.Run(0.4f);
            Assert.AreEqual(first, music.clip);
            Assert.AreEqual(0.5f, music.volume, 1e-5f);
            Assert.IsNull(sounds.previousClip);
            sounds.MuteAll();
            Assert.IsFalse(music.enabled);
            Assert.IsTrue(sounds.soundEffectsOff && sounds.musicMuted);
            sounds.LoadSoundOptions();
            Assert.AreEqual(GameState.GetMusicOn(), music.enabled);
        }
    }
}
