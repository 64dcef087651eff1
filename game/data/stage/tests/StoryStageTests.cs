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
    // goblins come at the start, the warrior's blows clear them, the second group follows, and its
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
                foreach (TolvarMobAIController goblin in Goblins())
                    goblin.ReceiveHit(spawned, 0, 0, 0, 100000, new HitInfo(), false, false, goblin.transform.position, 0f);
                RunUntil(() => wave.currentGroup == group + 1, 3f, "group " + (group + 1) + " cleared");
            }
            Assert.IsTrue(wave.done);
            Assert.IsTrue(end.finished && end.success, "the stage ends as cleared");
            Assert.IsTrue(warrior.runRecord.paused, "the run's record ends with it");
            PlayerProbe.TakeLog();
        }
    }
}
