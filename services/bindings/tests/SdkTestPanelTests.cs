using System;
using System.Linq;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Tests.Bindings
{
    // The SDK test panel on the running player over the host's stand-ins of the natives: what it starts,
    // the buttons it draws and the natives each press reaches, pressed through the shell's touch input.
    [TestFixture]
    public class SdkTestPanelTests
    {
        const float kFrame = 0.02f;
        const int kBegan = 0, kEnded = 3;
        // The read-back surface of the test host.
        const int kSurface = 64;
        static readonly Color kButtonColor = new Color(0.8f, 0.4f, 0.2f, 1);

        GameObject m_Camera, m_Panel;
        SdkTestPanel m_TestPanel;
        long m_Finger = 5000;

        [SetUp]
        public void MakeThePanel()
        {
            QuellonProbe.Reset();
            PlayerProbe.SetScreenSize(kSurface, kSurface);
            m_Camera = new GameObject("camera", typeof(Camera));
            m_Camera.camera.clearFlags = CameraClearFlags.SolidColor;
            m_Camera.camera.backgroundColor = Color.black;
            m_Panel = new GameObject("SDK test panel", typeof(GUIText));
            m_TestPanel = m_Panel.AddComponent<SdkTestPanel>();
            m_TestPanel.identifierText = ((GUIText)m_Panel.GetComponent(typeof(GUIText)));
            QuellonProbe.SetText("_getUUID", "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
            PlayerProbe.TakeLog();
            PlayerProbe.RunFrames(1, kFrame);
        }

        [TearDown]
        public void RemoveThePanel()
        {
            Object.DestroyImmediate(m_Panel);
            Object.DestroyImmediate(m_Camera);
            PlayerProbe.RunFrames(1, kFrame);
        }

        void Press(float x, float y)
        {
            ++m_Finger;
            InputProbe.Touch(m_Finger, kBegan, x, y, x, y, new long[] { m_Finger });
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Touch(m_Finger, kEnded, x, y, x, y, new long[0]);
            PlayerProbe.RunFrames(1, kFrame);
        }

        [Test]
        public void StartSetsUpTheBannersAndTrackingThenShowsTheIdentifier()
        {
            CollectionAssert.AreEqual(
                new[] {
                    "_createNewsBanner()",
                    "_addBannerAddressID(\"2150\",1,-1)",
                    "_addBannerAddressID(\"2151\",1,-1)",
                    "_addBannerAddressID(\"2152\",2,1)",
                    "_initBannerConnet()",
                    "_sendCPIConnect()",
                    "_getUUID()",
                },
                QuellonProbe.TakeCalls());
            Assert.AreEqual("3F2504E0-4F89-11D3-9A0C-0305E82C3301",
                            ((GUIText)m_Panel.GetComponent(typeof(GUIText))).text);
            string[] log = PlayerProbe.TakeLog();
            int started = Array.FindIndex(log, entry => entry.Contains(SdkTestPanel.kStartedLine));
            int shown = Array.FindIndex(log, entry => entry.Contains(SdkTestPanel.kShownLine));
            Assert.That(started, Is.GreaterThanOrEqualTo(0), "the first line is logged");
            Assert.That(shown, Is.GreaterThan(started), "the closing line comes after it");
        }

        // A point of the screen, from the top left, and what a press there reaches.
        public static readonly object[] kPresses = {
            new object[] { 2f, 22f, new[] { "_loadBannerID(\"2150\")", "_showBannerID(\"2150\")" } },
            new object[] { 98f, 58f, new[] { "_loadBannerID(\"2150\")", "_showBannerID(\"2150\")" } },
            new object[] { 122f, 22f, new[] { "_loadBannerID(\"2151\")", "_showBannerID(\"2151\")" } },
            new object[] { 338f, 58f, new[] { "_loadBannerID(\"2152\")", "_showBannerID(\"2152\")" } },
            new object[] { 362f, 22f, new[] { "_openReview()" } },
            new object[] { 458f, 118f, new[] { "_showLive(1)" } },
            new object[] { 2f, 238f, new[] { "_exitGame()" } },
            new object[] { 98f, 142f, new[] { "_requestLogin()" } },
            new object[] { 122f, 178f, new[] { "_dbt_show()" } },
            new object[] { 338f, 142f, new[] { "_dbt_hide()" } },
            new object[] { 362f, 178f, new[] { "_sendProfileData(0)" } },
            // Between the buttons and beside them.
            new object[] { 110f, 40f, new string[0] },
            new object[] { 50f, 10f, new string[0] },
            new object[] { 50f, 70f, new string[0] },
            new object[] { 400f, 65f, new string[0] },
            new object[] { 50f, 190f, new string[0] },
            new object[] { 130f, 220f, new string[0] },
            new object[] { 470f, 150f, new string[0] },
        };

        [TestCaseSource("kPresses")]
        public void APressRunsTheActionOfTheButtonUnderIt(float x, float y, string[] expected)
        {
            QuellonProbe.TakeCalls();
            Press(x, y);
            CollectionAssert.AreEqual(expected, QuellonProbe.TakeCalls(), "a press at " + x + ", " + y);
        }

        [Test]
        public void AHiddenPanelRunsNothing()
        {
            m_TestPanel.visible = false;
            QuellonProbe.TakeCalls();
            foreach (object[] press in kPresses)
                Press((float)press[0], (float)press[1]);
            CollectionAssert.IsEmpty(QuellonProbe.TakeCalls());
        }

        // The built-in skin of this player has bare buttons: a solid one, its captions in the same
        // colour, shows where the panel draws.
        [TestCase(true)]
        [TestCase(false)]
        public void TheButtonsAreDrawnOnlyWhileThePanelIsVisible(bool visible)
        {
            var skin = (GUISkin) typeof(GUIUtility)
                           .GetMethod("GetDefaultSkin", BindingFlags.NonPublic | BindingFlags.Static)
                           .Invoke(null, null);
            var solid = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            solid.SetPixels(Enumerable.Repeat(kButtonColor, 16).ToArray());
            solid.Apply();
            Texture2D bare = skin.button.normal.background;
            skin.button.normal.background = solid;
            Color text = skin.button.normal.textColor;
            skin.button.normal.textColor = kButtonColor;
            try
            {
                m_TestPanel.visible = visible;
                // The camera clears the surface; the player's frame then draws the GUI over it.
                PlayerProbe.RenderCameras();
                PlayerProbe.RunFrames(1, kFrame);
                // The surface shows the top left corner: the first button's left 64 pixels.
                var read = new Texture2D(kSurface, kSurface, TextureFormat.RGB24, false);
                read.ReadPixels(new Rect(0, 0, kSurface, kSurface), 0, 0, false);
                Color[] pixels = read.GetPixels();
                Object.DestroyImmediate(read);
                for (int y = 0; y < kSurface; ++y)
                {
                    // Rows from the top, as the GUI counts them.
                    bool inButton = visible && y >= 20 && y < 60;
                    for (int x = 0; x < kSurface; ++x)
                    {
                        Color c = pixels[(kSurface - 1 - y) * kSurface + x];
                        Color expected = inButton ? kButtonColor : Color.black;
                        Assert.That(Mathf.Abs(c.r - expected.r) + Mathf.Abs(c.g - expected.g) +
                                        Mathf.Abs(c.b - expected.b),
                                    Is.LessThan(0.05f), "the pixel at " + x + ", " + y + ": " + c);
                    }
                }
            }
            finally
            {
                skin.button.normal.background = bare;
                skin.button.normal.textColor = text;
                Object.DestroyImmediate(solid);
            }
        }

        [TestCase(false, new string[0])]
        [TestCase(true, new[] { "_loadBannerID(\"2152\")", "_showBannerID(\"2152\")" })]
        public void AClosedBannerBringsUpTheThirdSlotWhenItExists(bool exists, string[] shown)
        {
            QuellonProbe.SetBool("_existBannerID", exists);
            QuellonProbe.TakeCalls();
            PlayerProbe.TakeLog();
            m_Panel.SendMessage("OnBannerClosed", "2150");
            Assert.That(PlayerProbe.TakeLog().Count(entry => entry.Contains(SdkTestPanel.kBannerClosedPrefix + "2150")),
                        Is.EqualTo(1), "the close is logged with the slot");
            CollectionAssert.AreEqual(new[] { "_existBannerID(\"2152\")" }.Concat(shown), QuellonProbe.TakeCalls());
        }
    }
}
