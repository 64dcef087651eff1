using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // The check a play script's shot runs: only a text on the screen that shows a missing key is told.
    [TestFixture]
    public class ShownTextCheckTests : RootFixture
    {
        [Test]
        public void OnlyShownTextsWithAMissingKeyAreLoggedWithTheShotAndWhere()
        {
            GameState.SetLanguageSetting(LanguageManager.English);
            LanguageManager language = Keep(new GameObject("LanguageManager")).AddComponent<LanguageManager>();
            GameObject panel = Keep(new GameObject("ShownTextPanel"));
            MakeText("Caption", panel.transform).Text = GameState.GetText("btn_ok");
            MakeText("Missing", panel.transform).Text = "Buy: " + GameState.GetText("no_such_text");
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
            // Texts other fixtures left behind may be told too; only this fixture's are read.
            string[] told = UIKitPlayer.TakeErrors().Where(l => l.Contains(" on ShownText")).ToArray();
            Assert.AreEqual(1, told.Length, string.Join("\n", told));
            StringAssert.Contains("] The shot shop-open shows a missing text: Buy: [NO TEXT]no_such_text on ShownTextPanel/Missing|", told[0]);
        }
    }
}
