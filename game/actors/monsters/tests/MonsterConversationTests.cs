using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Monsters
{
    // A monster driven by a recorded server conversation from the loopback peer: the spawn list,
    // a chase update, an attack order, a hit and the kill, through the network manager's handlers
    // and the monsters' seam.
    [TestFixture]
    public class MonsterConversationTests : ConversationFixture
    {
        MonsterMaker maker;

        [SetUp]
        public void BuildTheStage()
        {
            maker = new MonsterMaker();
            maker.Build(false);
            SetPlayMode(0);
            data.PlaySuspended = false;
            // The server's monsters come with the prefab's speed unset: the spawn loads their statistics.
            TolvarMobAIController template = maker.Template("Goblin template");
            template.motion.moveSpeed = 0f;
            TolvarRaceContext.RaceEntry[] stageRaces = TolvarRaceContext.Instance.races;
            var races = maker.scene.Add<TolvarRaceContext>("Races with monsters");
            races.races = stageRaces
                              .Concat(new[] {
                                  new TolvarRaceContext.RaceEntry { race = (eRaceID)MonsterMaker.Race,
                                                                    basePrefab = template.transform,
                                                                    showcasePrefab = template.transform },
                              })
                              .ToArray();
            races.BuildTable();
            MobAIManager.Instance.engagedCount = 0;
        }

        [TearDown]
        public void ClearTheStage() { maker.Clear(); }

        static object Warrior(uint connection, uint actor, string name)
        {
            return new { User = new { UserNo = connection, Name = name, CharacterKind = 1 },
                         Actor = new { Field1 = 100, Field3 = actor } };
        }

        static object Point(float x, float z) { return new { X = (int)(x * 10), Z = (int)(z * 10) }; }

        void EnterTheRoomWithAWarrior()
        {
            LogInTwice();
            scene.FlowController = true;
            scene.MatchPanel = true;
            peer.On(29, 1,
                    TestPeer.Message(16, new {
                        Result = 0,
                        RoomNo = 12,
                        HostId = 3,
                        DatagramPort = (int)peer.UdpPort,
                        HostFlag = 1,
                        NoRoom = false,
                        Players = new[] { Warrior(5, 3, "hero"), Warrior(6, 4, "other") },
                    }));
            peer.On(41, 1, TestPeer.Message(42, new { ConnectionNumber = 5 }, 12, "datagram"));
            Assert.IsTrue(net.SendEnterRoom(0, true, RoomMode.Value2, 1, 2, 3));
            Until(() => net.DatagramInUse, "the datagram binding");
            Assert.IsFalse(net.LocalPlay, "the room entry ends local play");
            NetCharacterSeam.Install(CharacterRegistry.Instance);
            NetMobSeam.Install();
            peer.Send(61,
                      new { ActorId = 4,
                            Actor = new { Field1 = 100, Field3 = 4,
                                          Move = new { Position = Point(2, 0), Position2 = Point(2, 0) } } },
                      12);
            Until(() => NetScene.Characters.Exists(4), "the warrior's spawn");
            maker.scene.Keep(CharacterRegistry.Instance.GetCharacter(4).gameObject);
        }

        [Test]
        public void AMonsterSpawnsChasesStrikesAndDiesAsTheServerSays()
        {
            EnterTheRoomWithAWarrior();
            Transform warrior = CharacterRegistry.Instance.GetCharacter(4);
            peer.Send(11,
                      new { Mobs = new[] { new { MobKind = MonsterMaker.Race, ActorId = 80, Position = Point(2, 6),
                                                 Heading = 180.0f, SpawnState = 1,
                                                 AIParams = new { Param1 = 0.5f, Param2 = 0.25f, Param3 = 2.0f },
                                                 StartValue = 1 } } },
                      12);
            Until(() => NetScene.Characters.Exists(80), "the monster's spawn");
            Transform monster = CharacterRegistry.Instance.GetCharacter(80);
            maker.scene.Keep(monster.gameObject);
            var mob = monster.GetComponent<TolvarMobAIController>();
            Assert.AreEqual(4000f, mob.hp, "the spawn loaded level 1's statistics");
            Assert.AreEqual(3.5f, mob.motion.moveSpeed, 1e-5f);
            Assert.AreEqual(0.25f, mob.spawnParams.second);
            maker.scene.Run(30);
            Assert.AreEqual(MobAIState.Idle, mob.AIState, "the device gives a server's monster no target");

            peer.Send(13, new { MobId = 80, TargetId = 4, MobPos = Point(2, 5), Heading = 180.0f, Speed = 3.5f }, 12);
            Until(() => mob.AIState == MobAIState.Chase, "the chase");
            Assert.AreSame(warrior, mob.chaseTarget);
            Assert.AreEqual(-0.5f, mob.positionCorrection.z, 0.05f,
                            "half the server's error is worked off while running");

            peer.Send(14,
                      new { MobId = 80, TargetId = 4, AttackId = 0, MobPos = Point(2, 1.5f), Heading = 180.0f,
                            Field6 = true, DelayMs = 50 },
                      12);
            Until(() => mob.AIState == MobAIState.Attack, "the ordered attack");
            Assert.AreEqual(0.15f, mob.attackWindup, 1e-6f, "a short wind-up is raised");
            Assert.IsTrue(mob.criticalAttack);
            Until(() => mob.AIState == MobAIState.Idle, "the end of the attack and the walk back");
            Assert.Less(MonsterMaker.Flat(monster.position, new Vector3(2f, 0f, 1.5f)), 0.5f,
                        "where the attack order put it");

            peer.Send(4,
                      new { AttackerId = 4, AttackerPos = Point(2, 0), SkillId = 0, StepIndex = 0, HitIndex = 0,
                            Targets = new[] { new { TargetId = 80, Damage = -500, HitPos = Point(2, 1.5f),
                                                    PushPos = Point(2, 1.5f), Field7 = true, Field8 = true,
                                                    RemainHp = 3500 } } },
                      12);
            Until(() => mob.hp < 4000f, "the server's hit");
            Assert.AreEqual(3500f, mob.hp, "the server's hit points");

            peer.Send(4,
                      new { AttackerId = 4, AttackerPos = Point(2, 0), SkillId = 0, StepIndex = 0, HitIndex = 0,
                            Targets =
                                new[] { new { TargetId = 80, Damage = -3500, Killed = true, HitPos = Point(2, 1.5f),
                                              PushPos = Point(2, 1.5f), RemainHp = 0 } } },
                      12);
            Until(() => mob.state == ActorState.Dead, "the kill");
            Assert.AreEqual(0f, mob.hp);
            Until(() => !NetScene.Characters.Exists(80), "the end of the death");
            AssertPeerHappy();
        }
    }
}
