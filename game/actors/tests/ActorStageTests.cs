using System;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Morvask.Tests.Actors;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.StageTests
{
    // The packed test stage on its own player: the registry spawns the warrior of boxes, a tap
    // walks it to a dummy, its button runs a full combo, held combos fill fever and experience raises
    // its level; a picture of the stage is compared with the kept one.
    [TestFixture]
    public class ActorStageTests
    {
        const float Frame = 0.02f;
        const int Width = 320, Height = 240;
        static readonly Vector3 Start = new Vector3(-1f, 0f, 6f);
        RecordingHud hud;
        RecordingPlayerHud playerHud;
        PlayerCharacterController warrior;
        ActorController dummy;
        int finger;

        static string Here(string relative)
        {
            return Path.Combine(Path.GetDirectoryName(typeof(ActorStageTests).Assembly.Location), relative);
        }

        [TestFixtureSetUp]
        public void LoadTheStage()
        {
            Assert.IsTrue(PlayerProbe.Start(Here("../../game/actors/tests/stage-player")), "the player starts on the stage's data");
            PlayerProbe.RunFrames(1, Frame);
            Application.LoadLevel(1);
            PlayerProbe.RunFrames(2, Frame);
            Assert.IsNotNull(GameObject.Find("Dummy 1"), "the stage is loaded");
        }

        [TestFixtureTearDown]
        public void ShutThePlayerDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        [SetUp]
        public void SpawnTheWarrior()
        {
            GameState.ResetSave();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Stage"));
            Assert.IsTrue(GameState.SelectCharacter(1));
            ActorScene.Hud = hud = new RecordingHud();
            PlayerScene.Hud = playerHud = new RecordingPlayerHud();
            dummy = GameObject.Find("Dummy 1").GetComponent<ActorController>();
            dummy.maxHp = dummy.hp = 5000f;
            dummy.hud = hud;
            Transform spawned = CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Start, Quaternion.identity);
            Assert.IsNotNull(spawned, "the registry spawns the warrior of the race context");
            warrior = spawned.GetComponent<PlayerCharacterController>();
            warrior.useJoystick = false;
            Camera.main.GetComponent<CameraFollow>().SetTarget(spawned);
            PlayerProbe.RunFrames(3, Frame);
            Assert.IsTrue(warrior.ready);
        }

        [TearDown]
        public void RemoveTheWarrior()
        {
            CharacterRegistry.Instance.DestroyLocalCharacter();
            ActorScene.Hud = null;
            PlayerScene.Hud = null;
            PlayerProbe.RunFrames(1, Frame);
            PlayerProbe.TakeLog();
        }

        // A finger as the shell hears it, on what the camera shows at a point, counted from the top
        // of the screen: down (phase 0) or lifted (phase 3).
        void Touch(Camera camera, Vector3 world, int phase)
        {
            Vector3 screen = camera.WorldToScreenPoint(world);
            float y = camera.pixelHeight - screen.y;
            if (phase == 0)
                ++finger;
            InputProbe.Touch(finger, phase, screen.x, y, screen.x, y, phase == 0 ? new long[] { finger } : new long[0]);
            PlayerProbe.RunFrames(1, Frame);
        }

        void Tap(Vector3 world)
        {
            Touch(Camera.main, world, 0);
            Touch(Camera.main, world, 3);
        }

        void Until(Func<bool> condition, float seconds, string what)
        {
            for (float t = 0f; !condition(); t += Frame)
            {
                if (t > seconds)
                    Assert.Fail("no " + what + " within " + seconds + " s");
                PlayerProbe.RunFrames(1, Frame);
            }
        }

        [Test]
        public void AStagePictureMatchesTheKeptOne()
        {
            var target = new RenderTexture(Width, Height, 16);
            Camera main = Camera.main;
            main.targetTexture = target;
            main.Render();
            main.targetTexture = null;
            RenderTexture.active = target;
            var shot = new Texture2D(Width, Height, TextureFormat.RGB24, false);
            shot.ReadPixels(new Rect(0, 0, Width, Height), 0, 0, false);
            RenderTexture.active = null;
            // The picture taken is left beside the build for a look; the kept one is the test's.
            File.WriteAllBytes(Environment.GetEnvironmentVariable("ACTOR_STAGE_SHOT"), shot.EncodeToPNG());
            var kept = new Texture2D(2, 2, TextureFormat.RGB24, false);
            Assert.IsTrue(kept.LoadImage(File.ReadAllBytes(Environment.GetEnvironmentVariable("ACTOR_STAGE_REFERENCE"))));
            Assert.AreEqual(Width, kept.width);
            Color[] now = shot.GetPixels(), then = kept.GetPixels();
            int off = 0;
            float total = 0f;
            for (int i = 0; i < now.Length; i++)
            {
                float d = Mathf.Max(Mathf.Abs(now[i].r - then[i].r), Mathf.Max(Mathf.Abs(now[i].g - then[i].g), Mathf.Abs(now[i].b - then[i].b)));
                total += d;
                if (d > 24f / 255f)
                    off++;
            }
            Assert.Less(total / now.Length, 4f / 255f, "the mean difference");
            Assert.Less(off, now.Length / 100, "pixels clearly off");
            Object.DestroyImmediate(shot);
            Object.DestroyImmediate(kept);
            Object.DestroyImmediate(target);
        }

        [Test]
        public void TheStarterWeaponAndHelmetComeOnTheWarriorFromTheResources()
        {
            qirn.Game.ItemInfo weapon = GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon);
            qirn.Game.ItemInfo helmet = GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Helmet);
            Transform oldBlade = warrior.weaponBone1;
            GameState.EquipItem(weapon, false, warrior);
            Assert.AreNotSame(oldBlade, warrior.weaponBone1);
            Assert.AreEqual("Starter Blade(Clone)", warrior.weaponBone1.name);
            Assert.AreEqual("Hand R", warrior.weaponBone1.parent.name);
            Assert.AreEqual("Hand L", warrior.weaponBone2.parent.name, "a warrior holds one in each hand");
            GameState.EquipItem(helmet, false, warrior);
            Transform holder = warrior.transform.Find("Helmet_item_110000");
            Assert.IsNotNull(holder, "the helmet's holder under the character");
            var piece = holder.GetComponentInChildren<SkinnedMeshRenderer>();
            Assert.AreEqual("Upper Body", piece.bones[0].name);
            Assert.IsTrue(piece.bones[0].IsChildOf(warrior.transform), "bound to the warrior's own bone");
            Assert.AreEqual(ActorController.CharacterLayer, piece.gameObject.layer);
            GameState.EquipItem(helmet, false, warrior);
            PlayerProbe.RunFrames(1, Frame);
            int holders = 0;
            foreach (Transform child in warrior.transform)
                if (child.name == "Helmet_item_110000")
                    holders++;
            Assert.AreEqual(1, holders, "a second helmet replaces the first");
        }

        [Test]
        public void AFingerOnTheFirstSkillButtonRunsTheComboWhileHeldAndAnUnassignedButtonStartsNothing()
        {
            Camera ui = GameObject.Find("UI Camera").camera;
            UIButton first = GameObject.Find("SkillButton1").GetComponent<UIButton>();
            UIButton second = GameObject.Find("SkillButton2").GetComponent<UIButton>();
            Assert.AreSame(first, warrior.skillButtons[0], "the warrior takes the scene's buttons");
            Assert.AreSame(second, warrior.skillButtons[1]);

            Touch(ui, first.transform.position, 0);
            Assert.AreEqual(0, warrior.pressedButton, "the press names the button under the finger");
            Assert.AreEqual(ActorState.Attack, warrior.state, "the press starts the combo");
            Assert.AreEqual((int)UIButton.ButtonState.Pressed, first.CurrentState);
            Until(() => warrior.comboStep == 2, 2f, "the third step while the finger stays");
            Assert.IsTrue(warrior.attackButtonHeld);
            Touch(ui, first.transform.position, 3);
            Assert.AreEqual(-1, warrior.pressedButton, "the lifted finger lets the button go");
            Assert.IsFalse(warrior.attackButtonHeld);
            Until(() => warrior.state == ActorState.Idle, 2f, "the end of the combo");

            Touch(ui, second.transform.position, 0);
            Assert.AreEqual(1, warrior.pressedButton);
            Assert.AreEqual(ActorState.Idle, warrior.state, "no action is assigned to the second button");
            Touch(ui, second.transform.position, 3);
            Assert.AreEqual(-1, warrior.pressedButton);
        }

        [Test]
        public void AScriptedWarriorWalksToADummyFightsFillsFeverAndRisesALevel()
        {
            // Ahead of the dummy on the warrior's side, away from the camera, so the tap is in view.
            Vector3 before = dummy.transform.position + new Vector3(-0.3f, -1f, 1.1f);
            Tap(before);
            Assert.AreEqual(ActorState.Run, warrior.state, "the tap on the ground starts the walk");
            Until(() => warrior.state == ActorState.Idle, 4f, "arrival");
            Vector3 there = warrior.transform.position - before;
            there.y = 0f;
            Assert.Less(there.magnitude, 0.3f, "the warrior stops at the tapped point");

            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerHeld);
            Until(() => warrior.comboStep == 2, 2f, "the third step");
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            Until(() => warrior.state == ActorState.Idle, 2f, "the end of the combo");
            Assert.AreEqual(3, hud.numbers.Count, "each step struck the dummy once");
            float dealt = hud.numbers[0] + hud.numbers[1] + hud.numbers[2];
            Assert.AreEqual(5000f - dealt, dummy.hp);
            Assert.AreEqual(3, warrior.comboCount);

            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerHeld);
            Until(() => warrior.feverActive, 30f, "fever");
            Assert.GreaterOrEqual(warrior.comboCount, warrior.feverThreshold);
            Assert.IsTrue(playerHud.fever);
            Assert.AreEqual(1.1f, warrior.animSpeedScale, 1e-5f);
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            Until(() => warrior.state == ActorState.Idle, 3f, "the end of the held combos");

            uint low = 0, high = 0;
            LevelTable.GetExpRange(1, ref low, ref high);
            warrior.GainExp(high + 1);
            Assert.AreEqual(2u, GameState.GetLevel());
            Assert.AreEqual("2", playerHud.levelText);
        }
    }
}
