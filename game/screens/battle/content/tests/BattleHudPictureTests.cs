using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Morvask.Testing;
using Ziruz.Testing;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.Battle.ContentTests
{
    // The battle HUD as packed (content/hud, written by content/make_battle_hud.py) on a player of
    // its own, saving into a home of its own: what it wires, and a picture of it in battle.
    [SetUpFixture]
    public class HudPlayer
    {
        public const float Frame = 0.02f;
        string home;

        public static string Here(string relative)
        {
            return Path.Combine(Path.GetDirectoryName(typeof(HudPlayer).Assembly.Location), relative);
        }

        [SetUp]
        public void StartThePlayer()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-hud-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            System.Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            Assert.IsTrue(PlayerProbe.Start(Here("../../game/screens/battle/content/tests/hud-player")), "the player starts on the HUD's data");
            PlayerProbe.RunFrames(1, Frame);
        }

        [TearDown]
        public void ShutThePlayerDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            Directory.Delete(home, true);
        }
    }

    [TestFixture]
    public class BattleHudPictureTests
    {
        static T Find<T>(string name) where T : Component
        {
            GameObject found = GameObject.Find(name);
            Assert.IsNotNull(found, name + " is in the scene");
            var component = (T)found.GetComponent(typeof(T));
            Assert.IsNotNull(component, name + " carries a " + typeof(T).Name);
            return component;
        }

        static void Run(float seconds) { PlayerProbe.RunFrames(Mathf.CeilToInt(seconds / HudPlayer.Frame), HudPlayer.Frame); }

        [Test]
        public void TheHudWakesWiredWithItsScreensHidden()
        {
            UIRootController root = Find<UIRootController>("UI Camera");
            BattleHudController hud = BattleHudController.Instance;
            Assert.IsNotNull(hud);
            Assert.AreSame(root, hud.uiRoot, "the HUD finds the root of the first UI camera");
            Assert.IsNotNull(root.timerLabel);
            Assert.IsNotNull(root.damageNumberPrefab);
            Assert.IsNotNull(root.hpBarPrefab.GetComponent(typeof(UIMeterBar)), "HP bars are meters");
            foreach (var screen in new MonoBehaviour[] { (MonoBehaviour)Object.FindObjectsOfTypeAll(typeof(PausePopup))[0],
                                                         (MonoBehaviour)Object.FindObjectsOfTypeAll(typeof(ContinueScreen))[0] })
                Assert.IsFalse(screen.gameObject.active, screen.name + " hides itself as it wakes");
            var pause = (PausePopup)Object.FindObjectsOfTypeAll(typeof(PausePopup))[0];
            Assert.AreEqual(PausePopup.ObjectName, pause.name, "named as the continue screen finds it");
            Assert.IsNotNull(pause.quitButton);
            Assert.AreEqual("battle_menu_quit", pause.quitButton.Text, "captioned as it wakes");
            Assert.IsNotNull(pause.optionButton);

            var panel = Resources.Load(FloorGoalZone.ResultPanelPath, typeof(GameObject)) as GameObject;
            Assert.IsNotNull(panel, "the floor result panel is in the resources");
            var result = (FloorResultPanel)panel.GetComponent(typeof(FloorResultPanel));
            Assert.IsNotNull(result.nextButton);
            Assert.IsNotNull(result.rewardLabel.amountText);
            Assert.IsNotNull(result.bonusLabel.icon);
        }

        [Test]
        public void TheHudInBattleLooksAsKept()
        {
            var data = (GameDataManager)new GameObject("Game data").AddComponent(typeof(GameDataManager));
            data.PlayMode = 3;
            data.PlaySuspended = false;
            GameState.ResetSave();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Hud"));
            Assert.IsTrue(GameState.SelectCharacter(1));
            UIRootController root = Find<UIRootController>("UI Camera");
            root.criticalCaption = "Critical";
            root.popupCaptionYellow = "Gold";
            root.Initialize();
            var targets = new ActorController[2];
            for (int i = 0; i < 2; i++)
            {
                GameObject box = GameObject.CreatePrimitive(PrimitiveType.Cube);
                box.transform.position = new Vector3(-2.5f + 5f * i, 1f, 3f);
                box.transform.localScale = new Vector3(1f, 2f, 1f);
                targets[i] = (ActorController)box.AddComponent(typeof(InertActor));
                targets[i].faction = UIRootController.MonsterKind;
                targets[i].actorId = 10 + i;
                targets[i].maxHp = 100f;
                targets[i].hp = 100f - 60f * i;
            }
            BattleHudController hud = BattleHudController.Instance;
            hud.StartTimer(120f, 29.99f);
            hud.StopTimer();
            hud.RefreshTimerText();
            Assert.AreEqual("0:30", root.timerLabel.Text);
            Assert.AreEqual(Color.red, root.timerLabel.Color, "red below 30 s");
            root.ShowDamageNumber(targets[0].transform, 37, Color.white, false, false, false);
            root.ShowDamageNumber(targets[0].transform, 120, new Color(1f, 0.8f, 0.2f, 1f), true, false, false);
            root.ShowHpBar(targets[1].transform);
            root.ShowPopupYellow(targets[1].transform, 25);
            Run(0.2f);

            Texture2D shot = ScenePicture.Take(320, 240, Camera.main, UIManager.Instance.FirstUICamera);
            string differs = ScenePicture.Differences(shot, System.Environment.GetEnvironmentVariable("BATTLE_HUD_REFERENCE"),
                                                      System.Environment.GetEnvironmentVariable("BATTLE_HUD_SHOT"));
            Object.DestroyImmediate(shot);
            foreach (ActorController target in targets)
                Object.Destroy(target.gameObject);
            Object.Destroy(data.gameObject);
            Assert.IsNull(differs, "the HUD in battle as kept");
        }
    }
}
