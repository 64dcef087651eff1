using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Morvask.Tests.Actors;
using Morvask.UIKit.Tests;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.Battle.Tests
{
    // One player for the assembly on the UI kit's test level, saving into a home of its own.
    [SetUpFixture]
    public class BattlePlayer
    {
        string home;

        [SetUp]
        public void StartThePlayer()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-battle-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            System.Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            string application = Path.Combine(Path.GetDirectoryName(typeof(BattlePlayer).Assembly.Location),
                                              "../../game/ui-kit/controls/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            UIKitPlayer.Run(1);
        }

        [TearDown]
        public void ShutThePlayerDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            Directory.Delete(home, true);
        }
    }

    // The UI kit's test level with a battle on it: the test stage's local warrior, the UI root on
    // the UI camera with its timer label in the kit's font, and the battle HUD.
    public class BattleScreenFixture : UIKitFixture
    {
        protected TestStage stage;
        protected UIRootController root;
        protected BattleHudController hud;
        protected SpriteText timerLabel;

        [SetUp]
        public void BuildTheBattle()
        {
            stage = new TestStage();
            stage.Build();
            root = Keep((UIRootController)UIKitPlayer.UICamera.gameObject.AddComponent(typeof(UIRootController)));
            timerLabel = MakeText("Timer", UIKitPlayer.UICamera.transform);
            root.timerLabel = timerLabel;
            hud = stage.scene.Add<BattleHudController>("Battle HUD");
            Time.timeScale = 1f;
        }

        [TearDown]
        public void ClearTheBattle()
        {
            Time.timeScale = 1f;
            stage.Clear();
        }

        protected GameDataManager Data
        {
            get {
                return GameDataManager.Instance;
            }
        }

        protected void Run(float seconds) { stage.scene.Run(seconds); }

        protected SpriteText MakeText(string name, Transform parent)
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.parent = parent;
            gameObject.transform.localPosition = new Vector3(0f, 0f, 5f);
            gameObject.active = false;
            ((Renderer)gameObject.AddComponent("MeshRenderer")).sharedMaterial =
                UIKitPlayer.Manager.DefaultFontMaterial;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = UIKitPlayer.Manager.DefaultFont;
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.removeUnsupportedCharacters = false;
            gameObject.active = true;
            return text;
        }

        protected PriceLabel MakePrice(string name)
        {
            GameObject made = Keep(new GameObject(name));
            var label = (PriceLabel)made.AddComponent(typeof(PriceLabel));
            label.amountText = MakeText(name + " amount", made.transform);
            label.icon = MakeButton(PriceLabel.IconName, Vector3.zero);
            label.icon.transform.parent = made.transform;
            return label;
        }

        // A component of T on an inactive object, wired before it wakes.
        protected T Asleep<T>(string name)
            where T : Component
        {
            GameObject made = Keep(new GameObject(name));
            made.active = false;
            return (T)made.AddComponent(typeof(T));
        }
    }
}
