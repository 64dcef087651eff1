using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.RootTests
{
    // The character creation panel's name weights, its refusals and the record it makes.
    [TestFixture]
    public class CharacterCreateScreenTests : RootFixture
    {
        [TestCase("Arin", 4)]
        [TestCase("Abcdefghij", 10)]
        [TestCase("Abc", 3)]
        [TestCase("Abcdefghijk", 11)]
        [TestCase("하나", 4)]
        [TestCase("하나둘셋넷", 10)]
        [TestCase("하나둘셋넷다", 12)]
        [TestCase("ab하", 4)]
        [TestCase("A7", 2)]
        [TestCase("Ar in", -1)]
        [TestCase("Arin!", -1)]
        [TestCase("Ⅻab", -1)]
        public void ANameWeighsOneForAsciiAndTwoForOtherLetters(string name, int weight)
        {
            Assert.AreEqual(weight, CharacterCreateScreen.ValidateName(name));
        }

        CharacterCreateScreen m_Screen;

        UITextField MakeField(Transform parent)
        {
            var gameObject = Keep(new GameObject("Name Field"));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.parent = parent;
            gameObject.active = false;
            var field = (UITextField)gameObject.AddComponent(typeof(UITextField));
            field.states[0].frames = new[] { UIKitPlayer.Cell("panel") };
            field.states[1].frames = new[] { UIKitPlayer.Cell("knob") };
            field.width = 160;
            field.height = 30;
            gameObject.active = true;
            field.SetMaterial(UIKitPlayer.Atlas);
            field.Start();
            return field;
        }

        UIButton Child(string name, Transform parent, bool marked)
        {
            UIButton button = MakeButton(name, new Vector3(0, -100, 0));
            button.transform.parent = parent;
            if (marked)
                Keep(new GameObject(CharacterCreateScreen.SelectionMark)).transform.parent = button.transform;
            return button;
        }

        [SetUp]
        public void MakeThePanel()
        {
            GameState.DeleteCharacter(2);
            var root = Keep(new GameObject("Create"));
            root.active = false;
            m_Screen = (CharacterCreateScreen)root.AddComponent(typeof(CharacterCreateScreen));
            Transform t = root.transform;
            m_Screen.namePanel = Keep(new GameObject("Name Panel")).transform;
            m_Screen.namePanel.parent = t;
            m_Screen.nameField = MakeField(m_Screen.namePanel);
            m_Screen.descriptionControl = Child("Description", t, false);
            m_Screen.kindOneButton = Child("Kind One", t, true);
            m_Screen.kindTwoButton = Child("Kind Two", t, true);
            m_Screen.nextButton = Child("Next", t, false);
            m_Screen.titleLabel = MakeText("Title", t);
            m_Screen.createButton = Child("Create", t, false);
            m_Screen.slot = 2;
            root.active = true;
            UIKitPlayer.Run(1);
        }

        [TearDown]
        public void RemoveTheCharacter() { GameState.DeleteCharacter(2); }

        static bool Marked(UIButton button)
        {
            return button.transform.Find(CharacterCreateScreen.SelectionMark).gameObject.active;
        }

        [Test]
        public void TheFirstKindIsChosenAndTheSecondShowsOnlyItsDescription()
        {
            Assert.AreEqual(1, m_Screen.selectedKind);
            Assert.IsTrue(Marked(m_Screen.kindOneButton) && !Marked(m_Screen.kindTwoButton));
            Assert.IsFalse(m_Screen.namePanel.gameObject.active);
            m_Screen.OnKindTwoButton();
            Assert.AreEqual(2, m_Screen.selectedKind);
            Assert.IsFalse(m_Screen.nextButton.gameObject.active, "the second kind cannot be created");
            Assert.IsTrue(Marked(m_Screen.kindTwoButton) && !Marked(m_Screen.kindOneButton));
            StringAssert.StartsWith(SpriteText.ColorTag(Color.yellow), m_Screen.descriptionControl.Text);
            m_Screen.OnKindOneButton();
            Assert.IsTrue(m_Screen.nextButton.gameObject.active);
            m_Screen.OnNextButton();
            Assert.IsTrue(m_Screen.namePanel.gameObject.active, "the next button opens the name entry");
            m_Screen.OnNextButton();
            Assert.IsFalse(m_Screen.namePanel.gameObject.active, "and cancels it");
        }

        // A later slot's creation shows the menu's Back too: the entry's button is captioned as what
        // it does, so the screen never shows two buttons reading "Back".
        [Test]
        public void TheNameEntryIsCancelledByAButtonUnlikeTheMenusBack()
        {
            string next = m_Screen.nextButton.Text;
            m_Screen.OnNextButton();
            string cancel = m_Screen.nextButton.Text;
            Assert.AreNotEqual(next, cancel, "the open entry's button says it cancels");
            Assert.AreNotEqual(GameState.GetText(GameFlowController.BackCaptionKey), cancel);
            Assert.AreEqual(GameState.GetText("btn_cancel"), cancel);
            m_Screen.OnNextButton();
            Assert.AreEqual(next, m_Screen.nextButton.Text);
        }

        // What a player reads, in English: the screen names itself, each kind button its kind, and the
        // descriptions say what the kind is, the second kind's that it is not ready. The fixture has no
        // text tables, so each control shows the key it asked for, whose English text is then read.
        [Test]
        public void TheScreenAndItsKindsReadAsWhatTheyAre()
        {
            string title = m_Screen.titleLabel.Text, kindOne = m_Screen.kindOneButton.Text,
                   kindTwo = m_Screen.kindTwoButton.Text;
            string descriptionOne = m_Screen.descriptionControl.Text;
            m_Screen.OnKindTwoButton();
            string[] descriptionTwo = m_Screen.descriptionControl.Text.Split('\n');
            GameState.SetLanguageSetting(LanguageManager.English);
            Keep(new GameObject("LanguageManager")).AddComponent(typeof(LanguageManager));
            Assert.AreEqual("Create Character", Read(title));
            Assert.AreEqual("Warrior", Read(kindOne));
            Assert.AreEqual("Ranger", Read(kindTwo));
            Assert.AreEqual("A warrior's journey begins.", Read(descriptionOne));
            Assert.AreEqual(2, descriptionTwo.Length, "a heading and a note");
            string yellow = SpriteText.ColorTag(Color.yellow), white = SpriteText.ColorTag(Color.white);
            StringAssert.StartsWith(yellow, descriptionTwo[0]);
            StringAssert.EndsWith(white, descriptionTwo[0]);
            Assert.AreEqual("Ranger",
                            Read(descriptionTwo[0].Substring(yellow.Length,
                                                             descriptionTwo[0].Length - yellow.Length - white.Length)));
            Assert.AreEqual("Coming soon.", Read(descriptionTwo[1]));
        }

        static string Read(string shown)
        {
            StringAssert.StartsWith(LanguageManager.MissingText(""), shown, "a key asked for");
            return GameState.GetText(shown.Substring(LanguageManager.MissingText("").Length));
        }

        const string kHint = "4-10: A-Z, 0-9 count 1, others 2";
        const string kRule = "Names count 4 to 10: each letter A-Z or digit counts 1, any other letter 2.";
        const string kInvalid = "That name cannot be used.";

        // A name typed in English, its rule shown in short in the empty field first, then created.
        void Create(string name)
        {
            GameState.SetLanguageSetting(LanguageManager.English);
            Keep(new GameObject("LanguageManager")).AddComponent(typeof(LanguageManager));
            m_Screen.OnNextButton();
            Assert.AreEqual(kHint, m_Screen.nameField.label.Text, "the empty field shows the rule in short");
            WithLettersOf(name, () =>
                                {
                                    m_Screen.nameField.Text = name;
                                    m_Screen.OnCreateButton();
                                });
        }

        [TestCase("Zoë", TestName = "an accented letter weighs 2")]
        [TestCase("Abcdefghij", TestName = "ten ASCII letters")]
        [TestCase("하나", TestName = "two Hangul syllables")]
        [TestCase("名字", TestName = "two CJK letters")]
        public void ANameTheRuleAllowsMakesTheCharacter(string name)
        {
            Create(name);
            qirn.Game.CharacterSave made = GameState.FindCharacter(2);
            Assert.IsNotNull(made);
            Assert.AreEqual(name, made.Name);
        }

        // A refused name is told the rule it breaks, never one it meets.
        [TestCase("Zoe", kRule, TestName = "three ASCII letters weigh 3")]
        [TestCase("Abcdefghijk", kRule, TestName = "eleven ASCII letters")]
        [TestCase("하나둘셋넷다", kRule, TestName = "six Hangul syllables weigh 12")]
        [TestCase("名", kRule, TestName = "one CJK letter")]
        [TestCase("", kRule, TestName = "an empty name")]
        [TestCase("Zo e", kInvalid, TestName = "a space inside")]
        [TestCase("   ", kInvalid, TestName = "spaces alone")]
        [TestCase("Arin!", kInvalid, TestName = "punctuation")]
        public void ARefusedNameShowsWhyAndCreatesNothing(string name, string told)
        {
            Create(name);
            Assert.IsNull(GameState.FindCharacter(2));
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            Assert.AreEqual(told, dialog.messageText.Text);
            Assert.AreEqual(ModalDialogController.FirstButtonFlag, dialog.buttonFlags);
            dialog.OnFirstButton();
        }

        // The menu's Back lies in front of the name-length notice and leaves the panel with the notice
        // up: the notice goes with the panel, not over the next screen.
        [TestCase("Abc", TestName = "the length notice goes with the panel")]
        [TestCase("Ar in", TestName = "the invalid name's notice goes with the panel")]
        public void ANoticeOfTheNameGoesWithThePanel(string name)
        {
            m_Screen.OnNextButton();
            m_Screen.nameField.Text = name;
            m_Screen.OnCreateButton();
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            Object.Destroy(m_Screen.gameObject);
            UIKitPlayer.Run(1);
            Assert.IsTrue(dialog == null, "the notice is gone with its panel");
        }

        // Typed through the keyboard a key a frame: the rule shows in the empty field as its hint,
        // which the first key replaces; a name past the field's limit is cut with the rule's notice,
        // once, and a character the font cannot draw (an emoji) is left out with the notice that the
        // name cannot be used.
        [TestCase("Arin", "Arin", null)]
        [TestCase("Abcdefghijklmn", "Abcdefghijkl", "char_name_rule")]
        [TestCase("Anna\uD83D\uDE00", "Anna", "char_name_invalid", TestName = "an emoji is left out and told")]
        public void TheRuleIsAHintTheFirstKeyReplacesAndACutNameSaysWhyOnce(string typed, string kept, string toldKey)
        {
            m_Screen.nameField.lengthLimit = 12;
            m_Screen.OnNextButton();
            Assert.AreEqual("", m_Screen.nameField.Text, "the rule is no text of the field");
            Assert.AreEqual(CharacterCreateScreen.Hint(), m_Screen.nameField.label.Text, "but shows in it");
            UIManager.Instance.SetKeyFocus(m_Screen.nameField);
            UIKitPlayer.Run(1);
            System.Globalization.TextElementEnumerator keys =
                System.Globalization.StringInfo.GetTextElementEnumerator(typed);
            while (keys.MoveNext())
            {
                InputProbe.Type((string)keys.Current);
                UIKitPlayer.Run(1);
            }
            UIKitPlayer.Run(1);
            Assert.AreEqual(kept, m_Screen.nameField.Text);
            Assert.AreEqual(kept, m_Screen.nameField.label.Text);
            var told = new System.Collections.Generic.List<ModalDialogController>();
            foreach (ModalDialogController shown in Object.FindObjectsOfType(typeof(ModalDialogController)))
                if (shown.IsShown)
                    told.Add(
                        Keep(shown.gameObject).GetComponent(typeof(ModalDialogController)) as ModalDialogController);
            Assert.AreEqual(toldKey == null ? 0 : 1, told.Count, "a cut name is told once");
            foreach (ModalDialogController dialog in told)
            {
                Assert.AreEqual(GameState.GetText(toldKey), dialog.messageText.Text);
                dialog.OnFirstButton();
            }
            UIManager.Instance.SetKeyFocus(null);
        }

        // The fixture's font draws ASCII only: for a step it draws the name's other letters too, as the
        // game's does, with the glyph of 'A'.
        void WithLettersOf(string name, System.Action step)
        {
            GlyphFont font = m_Screen.nameField.label.Font;
            const System.Reflection.BindingFlags kPrivate =
                System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
            var index = (System.Collections.Generic.Dictionary<char, int>)typeof(GlyphFont)
                            .GetField("glyphIndex", kPrivate)
                            .GetValue(font);
            var table = (GlyphInfo[]) typeof(GlyphFont).GetField("tableGlyphs", kPrivate).GetValue(font);
            var added = new System.Collections.Generic.List<char>();
            foreach (char letter in name)
                if (char.IsLetter(letter) && !font.HasGlyph(letter))
                {
                    if (letter < table.Length)
                        table[letter] = table['A'];
                    else
                        index[letter] = index['A'];
                    added.Add(letter);
                }
            try
            {
                step();
            }
            finally
            {
                foreach (char letter in added)
                    if (letter < table.Length)
                        table[letter] = null;
                    else
                        index.Remove(letter);
            }
        }

        // The keyboard's Done hands the field its whole text and ends the edit, as a commit does: a
        // name cut at the limit or without its emoji, and still too heavy when the edit ends, is told
        // once, not once by each check.
        [TestCase("\uD558Abcdefghijkl", "char_name_rule", TestName = "a cut name still too heavy is told once")]
        [TestCase("\uD558\uB098\uD83D\uDE00\uB458\uC14B\uB137\uB2E4\uC77C", "char_name_invalid",
                  TestName = "a heavy name with an emoji is told once")]
        public void ADoneOnARefusedNameRaisesOneNotice(string typed, string toldKey)
        {
            WithLettersOf(typed, () =>
                                 {
                                     m_Screen.nameField.lengthLimit = 12;
                                     m_Screen.OnNextButton();
                                     UIManager.Instance.SetKeyFocus(m_Screen.nameField);
                                     int insertion = typed.Length;
                                     m_Screen.nameField.AcceptTypedText(typed, ref insertion);
                                     UIManager.Instance.SetKeyFocus(null);
                                     UIKitPlayer.Run(1);
                                 });
            var told = new System.Collections.Generic.List<string>();
            foreach (ModalDialogController shown in Object.FindObjectsOfType(typeof(ModalDialogController)))
                if (shown.IsShown)
                {
                    Keep(shown.gameObject);
                    told.Add(shown.messageText.Text);
                }
            CollectionAssert.AreEqual(new[] { GameState.GetText(toldKey) }, told);
        }

        [Test]
        public void AGoodNameMakesTheCharacterInTheChosenSlotSelectedAndSaved()
        {
            m_Screen.OnNextButton();
            m_Screen.nameField.Text = "Arin7";
            m_Screen.OnCreateButton();
            qirn.Game.CharacterSave made = GameState.FindCharacter(2);
            Assert.IsNotNull(made);
            Assert.AreEqual("Arin7", made.Name);
            Assert.AreEqual((uint)TolvarRaceContext.eRaceID.R_Warrior, made.Kind);
            Assert.AreSame(made, GameState.GetCurrentCharacter());
            Assert.IsFalse(m_Screen.namePanel.gameObject.active);
            Assert.IsFalse(GameState.IsDirty(), "saved");
        }

        [Test]
        public void AFirstTimePlayerSeesTheNextButtonBlink()
        {
            Assert.AreEqual(0, GameState.GetProgressCounter());
            int[] states = new int[4];
            UIKitPlayer.Run(7);
            for (int i = 0; i < states.Length; ++i)
            {
                states[i] = m_Screen.nextButton.CurrentState;
                UIKitPlayer.Run(15);
            }
            CollectionAssert.AreEqual(new[] { 2, 0, 2, 0 }, states, "0.3 s on, 0.3 s off");
            m_Screen.OnNextButton();
            int held = m_Screen.nextButton.CurrentState;
            UIKitPlayer.Run(15);
            Assert.AreEqual(held, m_Screen.nextButton.CurrentState, "a press stops the blinking");
        }
    }
}
