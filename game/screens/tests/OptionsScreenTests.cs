using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // The options panel's switches, quality cycle and language buttons, their frames read from the
    // buttons' texture offsets and their choices from the settings, the language manager's texts
    // loaded.
    [TestFixture]
    public class OptionsScreenTests : RootFixture
    {
        OptionsScreen m_Screen;
        int m_Language;

        UIButton Button(string name, Transform parent)
        {
            UIButton button = MakeButton(name, new Vector3(0, -100, 0));
            button.transform.parent = parent;
            return button;
        }

        [SetUp]
        public void MakeThePanel()
        {
            Keep(new GameObject("Language")).AddComponent(typeof(LanguageManager));
            m_Language = LanguageManager.GetLanguage();
            GameState.SetMusicOn(true);
            GameState.SetQualityLevel(3);
            var root = Keep(new GameObject("Options"));
            root.active = false;
            m_Screen = (OptionsScreen)root.AddComponent(typeof(OptionsScreen));
            Transform t = root.transform;
            m_Screen.titleText = MakeText("Title", t);
            m_Screen.musicButton = Button("Music", t);
            m_Screen.soundButton = Button("Sound", t);
            m_Screen.hiddenButton = Button("Hidden", t);
            m_Screen.qualityButton = Button("Quality", t);
            m_Screen.serverButton = Button("Server", t);
            m_Screen.optionToggleButton = Button("Toggle", t);
            m_Screen.serverRow = Keep(new GameObject("Server Row")).transform;
            m_Screen.windowButton = Button("Window", t);
            m_Screen.musicStateText = MakeText("Music State", t);
            m_Screen.soundStateText = MakeText("Sound State", t);
            m_Screen.hiddenObject = Keep(new GameObject("Hidden Object")).transform;
            m_Screen.qualityText = MakeText("Quality Text", t);
            m_Screen.serverNameText = MakeText("Server Name", t);
            m_Screen.optionToggleText = MakeText("Toggle Text", t);
            m_Screen.infoText = MakeText("Info", t);
            m_Screen.languageButtons = new OptionsScreen.LanguageButton[3];
            for (int i = 0; i < 3; ++i)
            {
                UIButton button = MakeButton("Language " + (i + 1), new Vector3(-80 + 80 * i, 60, 0));
                button.transform.parent = t;
                m_Screen.languageButtons[i] = new OptionsScreen.LanguageButton { button = button, language = i + 1 };
            }
            root.active = true;
            UIKitPlayer.Run(1);
        }

        [TearDown]
        public void PutTheLanguageBack() { LanguageManager.SetLanguage(m_Language); }

        static float Frame(Component control) { return control.renderer.material.mainTextureOffset.x; }

        // A switch keeps its atlas cell, where another frame of the texture is another picture (the
        // green of another cell showed through once), and shows off by a grey tint.
        [Test]
        public void MusicOffGreysItsTextsAndItsButton()
        {
            Assert.AreEqual(Color.white, m_Screen.musicButton.Tint, "on at the start");
            Assert.AreEqual(0f, Frame(m_Screen.musicButton));
            Assert.AreEqual(GameState.GetText("option_on"), m_Screen.musicStateText.Text);
            m_Screen.OnMusicButton();
            Assert.IsFalse(GameState.GetMusicOn());
            Assert.AreEqual(OptionsScreen.SwitchOff, m_Screen.musicButton.Tint);
            Assert.AreEqual(0f, Frame(m_Screen.musicButton));
            StringAssert.EndsWith(GameState.GetText("option_off"), m_Screen.musicStateText.Text);
            Assert.AreNotEqual(GameState.GetText("option_off"), m_Screen.musicStateText.Text, "greyed");
            m_Screen.OnMusicButton();
            Assert.AreEqual(Color.white, m_Screen.musicButton.Tint);
            Assert.IsFalse(m_Screen.serverButton.gameObject.active || m_Screen.hiddenButton.gameObject.active,
                           "the server choice and the extras are hidden");
        }

        // A switch reaches the sound manager as it is pressed, not only the stored setting: the music
        // object's source stops and starts, the effects stop.
        [TestCase(true)]
        [TestCase(false)]
        public void MusicAndSoundSwitchTheSoundManagerAtOnce(bool music)
        {
            GameState.SetSoundOn(true);
            GameObject tune = Keep(new GameObject("Music"));
            tune.tag = "Music";
            var source = (AudioSource)tune.AddComponent(typeof(AudioSource));
            SoundObjectManager sounds = SoundObjectManager.Instance;
            foreach (bool on in new[] { false, true })
            {
                if (music)
                    m_Screen.OnMusicButton();
                else
                    m_Screen.OnSoundButton();
                Assert.AreEqual(on, music ? GameState.GetMusicOn() : GameState.GetSoundOn(), "stored");
                Assert.AreEqual(music ? on : true, source.enabled, "the music's source");
                Assert.AreEqual(music && !on, sounds.musicMuted);
                Assert.AreEqual(!music && !on, sounds.soundEffectsOff);
            }
        }

        [Test]
        public void QualityCyclesThroughFourLevels()
        {
            m_Screen.OnQualityButton();
            Assert.AreEqual(0, GameState.GetQualityLevel(), "3 and a press gives 0");
            Assert.AreEqual(0, QualityManager.Instance.Level, "and applies it");
            Assert.AreEqual(GameState.GetText("option_quality_lowest"), m_Screen.qualityText.Text, "the fourth text");
            m_Screen.OnQualityButton();
            Assert.AreEqual(1, GameState.GetQualityLevel());
            Assert.AreEqual(GameState.GetText("option_quality_low"), m_Screen.qualityText.Text);
            Assert.AreEqual(new[] { 0f, 0f }, new[] { Frame(m_Screen.qualityButton), Frame(m_Screen.soundButton) },
                            "the quality and sound buttons keep their atlas cells too");
        }

        // Each level is named as a quality, lowest to highest, never as a switch.
        [Test]
        public void EachQualityLevelIsNamedAsAQuality()
        {
            LanguageManager.SetLanguage(2);
            var shown = new string[4];
            for (int level = 0; level < 4; level++)
            {
                GameState.SetQualityLevel(level);
                m_Screen.ShowQuality();
                shown[level] = m_Screen.qualityText.Text;
            }
            Assert.AreEqual(new[] { "Lowest", "Low", "High", "Highest" }, shown);
        }

        [Test]
        public void ATapOnALanguageMarksItAloneAndChangesTheLanguage()
        {
            LanguageManager.SetLanguage(1);
            m_Screen.MarkLanguage();
            Finger.Tap(m_Screen.languageButtons[1].button.transform.position);
            Assert.AreEqual(2, LanguageManager.GetLanguage());
            Assert.AreEqual("On", m_Screen.musicStateText.Text, "the texts change language at once");
            Assert.AreEqual(new[] { Color.white, OptionsScreen.LanguageOn, Color.white },
                            System.Array.ConvertAll(m_Screen.languageButtons, b => b.button.Tint));
            Assert.AreEqual(new[] { 0f, 0f, 0f },
                            System.Array.ConvertAll(m_Screen.languageButtons, b => Frame(b.button)),
                            "each keeps its atlas cell: another frame of the atlas is another picture");
        }
    }
}
