using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.GUI
{
    // Skins as scripts make and change them, and the built-in skin every GUI pass begins with.
    [TestFixture]
    public class GUISkinTests
    {
        static readonly string[] kKeys = {
            "box",
            "button",
            "toggle",
            "label",
            "window",
            "textfield",
            "textarea",
            "horizontalslider",
            "horizontalsliderthumb",
            "verticalslider",
            "verticalsliderthumb",
            "horizontalscrollbar",
            "horizontalscrollbarthumb",
            "horizontalscrollbarleftbutton",
            "horizontalscrollbarrightbutton",
            "verticalscrollbar",
            "verticalscrollbarthumb",
            "verticalscrollbarupbutton",
            "verticalscrollbardownbutton",
            "scrollview",
        };

        GUISkin m_Skin;

        [SetUp]
        public void MakeSkin() { m_Skin = ScriptableObject.CreateInstance<GUISkin>(); }

        [TearDown]
        public void DestroySkin() { Object.DestroyImmediate(m_Skin); }

        [Test]
        public void ANewSkinHasOneEmptyCustomStyleAndDefaultSettings()
        {
            Assert.AreEqual(1, m_Skin.customStyles.Length);
            Assert.IsNull(m_Skin.customStyles[0]);
            Assert.AreEqual("button", m_Skin.button.name, "made, the skin is enabled and fills its slots");
            GUISettings settings = m_Skin.settings;
            Assert.IsTrue(settings.doubleClickSelectsWord && settings.tripleClickSelectsLine);
            Assert.AreEqual(Color.white, settings.cursorColor);
            Assert.AreEqual(new Color(0.5f, 0.5f, 1, 1), settings.selectionColor);
            Assert.AreEqual(2f, settings.cursorFlashSpeed, "the platform's blink");
            settings.cursorFlashSpeed = 0;
            Assert.AreEqual(0f, settings.cursorFlashSpeed);
            settings.cursorFlashSpeed = float.NaN;
            Assert.AreEqual(2f, settings.cursorFlashSpeed);
        }

        [Test]
        public void EveryBuiltInStyleIsFoundByItsKeyInAnyCase()
        {
            var seen = new HashSet<GUIStyle>();
            foreach (string key in kKeys)
            {
                GUIStyle style = m_Skin.FindStyle(key.ToUpper());
                Assert.IsNotNull(style, key);
                Assert.AreEqual(key, style.name);
                Assert.IsTrue(seen.Add(style), key + " has a style of its own");
            }
            Assert.AreSame(m_Skin.FindStyle("HorizontalScrollbarLeftButton"), m_Skin.horizontalScrollbarLeftButton);
            m_Skin.button.name = "renamed";
            m_Skin.customStyles = m_Skin.customStyles;
            Assert.AreEqual("button", m_Skin.button.name, "a rebuild names the slot by its key again");
        }

        [Test]
        public void CustomStylesShadowBuiltInKeysAndLaterOnesWin()
        {
            var first = new GUIStyle { name = "Panel" };
            var second = new GUIStyle { name = "PANEL" };
            var button = new GUIStyle { name = "Button" };
            m_Skin.customStyles = new[] { first, null, second, button };
            Assert.AreSame(second, m_Skin.FindStyle("panel"));
            Assert.AreSame(button, m_Skin.FindStyle("button"));
            Assert.AreNotSame(button, m_Skin.button, "the slot keeps its own style");
        }

        [Test]
        public void AMissingStyleIsTheSharedErrorStyleWithAWarning()
        {
            PlayerProbe.TakeLog();
            GUIStyle missing = m_Skin.GetStyle("nothing here");
            Assert.AreSame(GUISkin.error, missing);
            Assert.AreSame(missing, ScriptableObject.CreateInstance<GUISkin>().GetStyle("nor here"));
            Assert.AreEqual(Color.red, missing.normal.textColor);
            Assert.IsTrue(missing.stretchHeight);
            Assert.IsNull(m_Skin.FindStyle("nothing here"), "finding is quiet");
            StringAssert.Contains("nothing here", string.Join("\n", PlayerProbe.TakeLog()));
        }

        [Test]
        public void TheSkinIsReachedOnlyInsideAPass()
        {
            Assert.Throws<ArgumentException>(() =>
                                             { GUISkin s = VarurIzorov.GUI.skin; });
        }

        [Test]
        public void EveryPassBeginsWithTheBuiltInSkinAndAScriptMaySetItsOwn()
        {
            var panel = (GUIPanel) new GameObject("panel").AddComponent(typeof(GUIPanel));
            var skins = new List<GUISkin>();
            Exception thrown = null;
            panel.draw = () =>
            {
                try
                {
                    skins.Add(VarurIzorov.GUI.skin);
                    VarurIzorov.GUI.skin = m_Skin;
                    skins.Add(VarurIzorov.GUI.skin);
                    VarurIzorov.GUI.Button(new Rect(0, 0, 10, 10), GUIContent.none);
                    VarurIzorov.GUI.skin = null;
                    skins.Add(VarurIzorov.GUI.skin);
                }
                catch (Exception e)
                {
                    thrown = e;
                }
            };
            PlayerProbe.RunFrames(1, 1f / 30f);
            Object.DestroyImmediate(panel.gameObject);
            Assert.IsNull(thrown);
            Assert.That(skins.Count, Is.GreaterThanOrEqualTo(3));
            Assert.IsNotNull(skins[0], "the built-in skin loads");
            Assert.AreEqual("GameSkin", skins[0].name);
            Assert.AreSame(m_Skin, skins[1]);
            Assert.AreSame(skins[0], skins[2], "null is the built-in skin");
            Assert.AreSame(skins[0], skins[3], "the next pass begins with it again");
            Assert.AreEqual("button", skins[0].button.name);
        }

        [Test]
        public void TheBuiltInSkinIsPackedWithItsStylesAndSettings()
        {
            var panel = (GUIPanel) new GameObject("panel").AddComponent(typeof(GUIPanel));
            GUISkin builtin = null;
            panel.draw = () =>
            { builtin = VarurIzorov.GUI.skin; };
            PlayerProbe.RunFrames(1, 1f / 30f);
            Object.DestroyImmediate(panel.gameObject);
            Assert.IsNotNull(builtin);
            foreach (string key in kKeys)
            {
                GUIStyle style = builtin.FindStyle(key);
                Assert.IsNotNull(style, key);
                Assert.AreEqual(key, style.name);
                Assert.AreEqual(new Color(0, 0, 0, 1), style.normal.textColor,
                                key + "'s text colour is read, not zero");
                Assert.AreEqual(new Color(0, 0, 0, 1), style.onActive.textColor, key);
                Assert.AreEqual(TextClipping.Clip, style.clipping, key);
                Assert.IsTrue(style.stretchWidth, key);
            }
            Assert.AreEqual(0, builtin.customStyles.Length);
            Assert.AreEqual(Color.white, builtin.settings.cursorColor);
            Assert.AreEqual(new Color(0.5f, 0.5f, 1, 1), builtin.settings.selectionColor);
            Assert.IsTrue(builtin.settings.doubleClickSelectsWord && builtin.settings.tripleClickSelectsLine);
        }
    }
}
