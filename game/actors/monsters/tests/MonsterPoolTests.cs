using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Monsters
{
    // The character registry draws monsters from the scene's race pools and gives them back: a
    // monster that fell lives again from its pool with its race's speeds and timings put back, so
    // its statistics scale them once, not once more each life.
    [TestFixture]
    public class MonsterPoolTests
    {
        // Races whose statistics scale the attack's speed (81) or its recovery (40) at level 1.
        const int FastRace = 81, QuickRace = 40;
        MonsterMaker maker;
        CharacterModelBuilder builder;
        IMonsterPools installed;

        [SetUp]
        public void BuildTheStage()
        {
            maker = new MonsterMaker();
            maker.Build(true);
            TolvarMobAIController template = maker.Template("Pooled monster");
            TolvarRaceContext.RaceEntry[] stageRaces = TolvarRaceContext.Instance.races;
            var races = maker.scene.Add<TolvarRaceContext>("Races with the pooled monster");
            races.races = stageRaces.Where(e => (int)e.race != FastRace && (int)e.race != QuickRace)
                              .Concat(new[] { FastRace, QuickRace }.Select(
                                  race => new TolvarRaceContext.RaceEntry { race = (eRaceID)race,
                                                                            basePrefab = template.transform }))
                              .ToArray();
            races.BuildTable();
            builder = maker.scene.Add<CharacterModelBuilder>("Pools");
            installed = ActorScene.MonsterPools;
            ActorScene.MonsterPools = builder;
        }

        [TearDown]
        public void ClearTheStage()
        {
            maker.Clear();
            ActorScene.MonsterPools = installed;
        }

        TolvarMobAIController Spawn(int race)
        {
            Transform made = CharacterRegistry.Instance.SpawnMonsterWithNewId((eRaceID)race, new Vector3(2f, 0f, 3f),
                                                                              Quaternion.identity);
            maker.scene.Keep(made.gameObject);
            maker.scene.Run(2);
            return made.GetComponent<TolvarMobAIController>();
        }

        [TestCase(FastRace)]
        [TestCase(QuickRace)]
        public void AFallenMonsterLivesAgainFromItsPoolWithItsTimingsScaledOnce(int race)
        {
            PrefabPool pool = builder.GetRacePool((eRaceID)race, 1);
            TolvarMobAIController first = Spawn(race);
            Assert.AreEqual(0, pool.FreeCount, "the pool's model handed out");
            first.InitLevel(1);
            float speed = first.settings.normalAttacks[0].animSpeed,
                  recovery = first.settings.normalAttacks[0].recoveryTime;
            float move = first.motion.moveSpeed;
            Assert.IsTrue(speed != 1f || recovery != 0.5f, "the level's statistics scale the attack's timings");

            int id = first.actorId;
            Assert.IsTrue(CharacterRegistry.Instance.RemoveCharacter(id));
            Assert.IsNotNull(first, "given back, not destroyed");
            Assert.IsFalse(first.gameObject.active);
            Assert.AreEqual(1, pool.FreeCount);

            TolvarMobAIController again;
            using (var log = new Morvask.Testing.LogCapture())
            {
                again = Spawn(race);
                Assert.AreSame(first, again, "the same model");
                StringAssert.Contains("Monster " + race + " " + again.actorId + " lives again from its race's pool",
                                      log.Output);
            }
            Assert.AreNotEqual(id, again.actorId, "numbered anew");
            Assert.AreSame(again.transform, CharacterRegistry.Instance.GetCharacter(again.actorId));
            Assert.IsTrue(again.gameObject.active);
            Assert.AreEqual(new Vector3(2f, 0f, 3f).x, again.transform.position.x, 1e-4f);
            Assert.AreEqual(0, again.Level, "its level to be loaded again");
            Assert.AreEqual(ActorState.Idle, again.state);
            again.InitLevel(1);
            Assert.AreEqual(speed, again.settings.normalAttacks[0].animSpeed, 1e-5f, "the attack speed scaled once");
            Assert.AreEqual(recovery, again.settings.normalAttacks[0].recoveryTime, 1e-5f, "the recovery scaled once");
            Assert.AreEqual(move, again.motion.moveSpeed, 1e-5f);
            Assert.AreEqual(again.maxHp, again.hp, "whole again");
        }

        // A monster that lived again goes for the warrior as a new one does, and falls again: its
        // death's fade, pinned root and dying state are gone with its first life.
        [Test]
        public void AMonsterThatLivesAgainFightsAndFallsAgain()
        {
            maker.stage.player.gameObject.layer = ActorController.CharacterLayer;
            MobAIManager.Instance.AddTarget(maker.stage.player.transform);
            PrefabPool pool = builder.GetRacePool((eRaceID)QuickRace, 1);
            TolvarMobAIController mob = Spawn(QuickRace);
            mob.settings.fadeOnDeath = true;
            for (int life = 1; life <= 2; life++)
            {
                mob.InitLevel(1);
                maker.RunUntil(() => mob.chaseTarget == maker.stage.player.transform, 5f,
                               "life " + life + "'s chase of the warrior");
                mob.ReceiveHit(maker.stage.player.transform, 0, 0, 0, 1000000, new HitInfo(), false, false,
                               mob.transform.position, 0f);
                maker.RunUntil(() => !mob.gameObject.active, 10f, "life " + life + "'s fall back into the pool");
                Assert.AreEqual(1, pool.FreeCount);
                Assert.IsNull(CharacterRegistry.Instance.GetCharacter(mob.actorId), "out of the registry");
                if (life == 1)
                    Assert.AreSame(mob, Spawn(QuickRace), "the same model again");
            }
        }

        // Past what the pool holds free the registry makes its own, which go when they fall; a race
        // without a pool is made and destroyed as before.
        [Test]
        public void AMonsterBeyondThePoolIsMadeAndDestroyed()
        {
            PrefabPool pool = builder.GetRacePool((eRaceID)QuickRace, 1);
            TolvarMobAIController pooled = Spawn(QuickRace), made = Spawn(QuickRace);
            Assert.AreNotSame(pooled, made);
            Assert.AreEqual(1, pool.InUseCount, "only the pool's own is counted");
            using (var log = new Morvask.Testing.LogCapture())
            {
                Assert.IsTrue(CharacterRegistry.Instance.RemoveCharacter(made.actorId));
                maker.scene.Run(1);
                Assert.IsTrue(made == null, "the registry's own is destroyed");
                Assert.AreEqual(0, pool.FreeCount, "the pool takes no stranger");
                StringAssert.DoesNotContain("lives again", log.Output);
            }
            Assert.IsTrue(CharacterRegistry.Instance.RemoveCharacter(pooled.actorId));
            Assert.AreEqual(1, pool.FreeCount);
            TolvarMobAIController next = Spawn(QuickRace);
            Assert.AreSame(pooled, next, "the pool's model is taken before a new one is made");

            ActorScene.MonsterPools = null;
            Assert.IsTrue(CharacterRegistry.Instance.RemoveCharacter(next.actorId));
            maker.scene.Run(1);
            Assert.IsTrue(next == null, "without the scene's pools a fallen monster is destroyed");
        }
    }
}
