using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // The check a play script's shot runs: only a text on the screen that shows a missing key, or
    // is sized to the pixels of a camera that does not draw it, is told.
    [TestFixture]
    public class ShownTextCheckTests : RootFixture
    {
        [Test]
        public void OnlyShownTextsWithAMissingKeyOrAnotherCamerasSizeAreLoggedWithTheShotAndWhere()
        {
            GameState.SetLanguageSetting(LanguageManager.English);
            LanguageManager language = Keep(new GameObject("LanguageManager")).AddComponent<LanguageManager>();
            GameObject panel = Keep(new GameObject("ShownTextPanel"));
            SpriteText caption = MakeText("Caption", panel.transform);
            caption.Text = GameState.GetText("btn_ok");
            caption.pixelPerfect = true;
            caption.RenderCamera = UIKitPlayer.UICamera;
            MakeText("Missing", panel.transform).Text = "Buy: " + GameState.GetText("no_such_text");
            var world = (Camera)Keep(new GameObject("World Camera")).AddComponent(typeof(Camera));
            world.cullingMask = ~(1 << UIKitPlayer.kUILayer);
            SpriteText speck = MakeText("Speck", panel.transform);
            speck.Text = GameState.GetText("btn_ok");
            speck.pixelPerfect = true;
            speck.RenderCamera = world;
            SpriteText sized = MakeText("Sized", panel.transform);
            sized.Text = GameState.GetText("btn_ok");
            sized.RenderCamera = world;
            SpriteText hidden = MakeText("Hidden", panel.transform);
            hidden.Text = GameState.GetText("hidden_text");
            hidden.Hide(true);
            GameObject closed = Keep(new GameObject("ShownTextClosed"));
            MakeText("Inside", closed.transform).Text = GameState.GetText("closed_text");
            closed.active = false;
            SpriteText disabled = MakeText("Disabled", panel.transform);
            disabled.Text = GameState.GetText("disabled_text");
            disabled.enabled = false;

            UIKitPlayer.TakeErrors();
            language.CheckShownTexts("shop-open");
            // Texts other fixtures left behind may be told too, and the layout check tells this
            // fixture's texts over each other: only the texts' own faults of this fixture are read.
            string[] told = UIKitPlayer.TakeErrors()
                                .Where(l => l.Contains(" on ShownText") && !l.Contains("over each other") &&
                                            !l.Contains(" cut by "))
                                .ToArray();
            string all = string.Join("\n", told);
            Assert.AreEqual(2, told.Length, all);
            StringAssert.Contains(
                "] The shot shop-open shows a missing text: Buy: [NO TEXT]no_such_text on ShownTextPanel/Missing|",
                all);
            StringAssert.Contains("] The shot shop-open shows a text sized for a camera that does not draw it: " +
                                      GameState.GetText("btn_ok") + " on ShownTextPanel/Speck|",
                                  all);
        }
    }
}
