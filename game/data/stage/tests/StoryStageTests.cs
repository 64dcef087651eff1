using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Morvask.Testing;
using Ziruz.Testing;
using Object = VarurIzorov.Object;
using Morvask.Tests.Actors;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.StageTests
{
    // Story stage 1 packed on its own player: the set-up picks variant 101, the first group's
    // goblins come at the start, the warrior's combos (a finger on its skill button, a tap on the
    // ground to walk up to a goblin out of reach) clear them, the second group follows, and its
    // clearing ends the stage as cleared.
    [TestFixture]
    public class StoryStageTests
    {
        const float Frame = 0.02f;

        static string Here(string relative)
        {
            return Path.Combine(Path.GetDirectoryName(typeof(StoryStageTests).Assembly.Location), relative);
        }

        [TestFixtureSetUp]
        public void LoadTheStage()
        {
            Assert.IsTrue(PlayerProbe.Start(Here("../../game/data/stage/tests/story-player")), "the player starts on the stage's data");
            PlayerProbe.RunFrames(1, Frame);
            GameState.ResetSave();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Story"));
            Assert.IsTrue(GameState.SelectCharacter(1));
            ActorScene.Hud = new RecordingHud();
            PlayerScene.Hud = new RecordingPlayerHud();
            // The goblins' places and turns are drawn from one seeded generator, so the picture keeps.
            MobRandom.Seed(5);
            Application.LoadLevel(1);
            PlayerProbe.RunFrames(2, Frame);
            Assert.IsNotNull(BattleSceneSetup.Instance, "the stage is loaded");
        }

        [TestFixtureTearDown]
        public void ShutThePlayerDown()
        {
            ActorScene.Hud = null;
            PlayerScene.Hud = null;
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        static List<TolvarMobAIController> Goblins()
        {
            var found = new List<TolvarMobAIController>();
            foreach (object value in CharacterRegistry.Instance.GetCharacters().Values)
            {
                var character = value as Transform;
                var mob = character == null ? null : character.GetComponent<TolvarMobAIController>();
                if (mob != null && !mob.IsDead())
                    found.Add(mob);
            }
            return found;
        }

        static void RunUntil(System.Func<bool> done, float seconds, string what)
        {
            for (float t = 0f; t < seconds && !done(); t += Frame)
                PlayerProbe.RunFrames(1, Frame);
            Assert.IsTrue(done(), what + " within " + seconds + " s");
        }

        int finger;

        // A finger as the shell hears it on what the camera shows at a point: down (phase 0) or
        // lifted (phase 3).
        void Touch(Camera camera, Vector3 world, int phase)
        {
            Vector3 screen = camera.WorldToScreenPoint(world);
            float y = camera.pixelHeight - screen.y;
            if (phase == 0)
                ++finger;
            InputProbe.Touch(finger, phase, screen.x, y, screen.x, y, phase == 0 ? new long[] { finger } : new long[0]);
            PlayerProbe.RunFrames(1, Frame);
        }

        const float Reach = 1.2f;

        static TolvarMobAIController Nearest(Vector3 from)
        {
            TolvarMobAIController nearest = null;
            foreach (TolvarMobAIController goblin in Goblins())
                if (nearest == null || Vector3.Distance(goblin.transform.position, from) < Vector3.Distance(nearest.transform.position, from))
                    nearest = goblin;
            return nearest;
        }

        // The player's way to fight: a finger held on the first skill button runs the combo, lifted
        // when it ends, and pressed again while goblins stand.
        void Fight(PlayerCharacterController warrior, System.Func<bool> done, float seconds, string what)
        {
            Camera ui = GameObject.Find("UI Camera").camera;
            Vector3 button = GameObject.Find("SkillButton1").transform.position;
            float t = 0f;
            while (t < seconds && !done())
            {
                TolvarMobAIController nearest = Nearest(warrior.transform.position);
                if (nearest != null && Vector3.Distance(nearest.transform.position, warrior.transform.position) > Reach)
                {
                    Touch(Camera.main, nearest.transform.position, 0);
                    Touch(Camera.main, nearest.transform.position, 3);
                    for (float walk = 0f; walk < 2f && nearest.hp > 0f &&
                         Vector3.Distance(nearest.transform.position, warrior.transform.position) > Reach; walk += Frame, t += Frame)
                        PlayerProbe.RunFrames(1, Frame);
                }
                Touch(ui, button, 0);
                for (float held = 0f; held < 1.5f && !done(); held += Frame, t += Frame)
                    PlayerProbe.RunFrames(1, Frame);
                Touch(ui, button, 3);
                for (float rest = 0f; rest < 2f && warrior.state == ActorState.Attack; rest += Frame, t += Frame)
                    PlayerProbe.RunFrames(1, Frame);
            }
            Assert.IsTrue(done(), what + " within " + seconds + " s");
        }

        [Test]
        public void TheWarriorClearsBothGroupsToTheStageResult()
        {
            BattleSceneSetup setup = BattleSceneSetup.Instance;
            StageWaveController stage = setup.activeStage;
            Assert.IsNotNull(stage, "variant 101 is chosen");
            Assert.AreEqual("101", stage.name);
            Assert.IsTrue(RenderSettings.fog);
            Assert.AreEqual(900003, stage.itemDropLists[0].itemTypes[0], "the stage's gold drop");

            Transform spawned = CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Vector3.zero, Quaternion.identity);
            Assert.IsNotNull(spawned);
            var warrior = spawned.GetComponent<PlayerCharacterController>();
            warrior.useJoystick = false;
            setup.PlaceLocalPlayer();
            Assert.AreEqual(new Vector3(0f, 0f, -6f), spawned.position, "the warrior starts at the player's spawn");
            Camera.main.GetComponent<CameraFollow>().SetTarget(spawned);

            MonsterWave wave = stage.waves[0];
            StageEndHandler end = wave.endHandler;
            int[] expected = { 2, 3 };
            for (int group = 0; group < expected.Length; group++)
            {
                RunUntil(() => Goblins().Count == expected[group], 3f, "group " + (group + 1) + "'s goblins");
                Assert.AreEqual(group, wave.currentGroup);
                Assert.IsFalse(end.finished);
                if (group == 0)
                {
                    // The camera settles on the warrior as the goblins come on.
                    PlayerProbe.RunFrames(75, Frame);
                    Texture2D shot = ScenePicture.Take(Camera.main, 320, 240);
                    string differs = ScenePicture.Differences(shot, System.Environment.GetEnvironmentVariable("STORY_STAGE_REFERENCE"),
                                                              System.Environment.GetEnvironmentVariable("STORY_STAGE_SHOT"));
                    Object.DestroyImmediate(shot);
                    Assert.IsNull(differs, "the first wave's picture");
                }
                Fight(warrior, () => wave.currentGroup == group + 1, 40f, "group " + (group + 1) + " cleared by the warrior's combos");
            }
            Assert.IsTrue(wave.done);
            Assert.IsTrue(end.finished && end.success, "the stage ends as cleared");
            Assert.IsTrue(warrior.runRecord.paused, "the run's record ends with it");
            var stageUi = (StageUiRoot)StageScene.Ui;
            Assert.IsNotNull(stageUi, "the end handler found the UI root under the UI camera");
            Assert.IsFalse(stageUi.resultPanel.active);
            // The cleared stage waits ten seconds before its result.
            PlayerProbe.RunFrames(90, 0.1f);
            Assert.IsFalse(stageUi.resultPanel.active);
            RunUntil(() => stageUi.resultPanel.active, 1.5f, "the stage's result panel");
            PlayerProbe.TakeLog();
        }
    }
}
