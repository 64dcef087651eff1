using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // Another player's warrior built and driven by a recorded server conversation from the loopback
    // peer, through the network manager's handlers and the registry's seam.
    [TestFixture]
    public class RemoteCharacterControllerTests : ConversationFixture
    {
        TestStage stage;

        [SetUp]
        public void BuildTheStage()
        {
            stage = new TestStage();
            stage.BuildWorld();
            SetPlayMode(0);
            data.PlaySuspended = false;
        }

        [TearDown]
        public void ClearTheStage() { stage.Clear(); }

        static object Warrior(uint connection, uint actor, string name)
        {
            return new { User = new { UserNo = connection, Name = name, CharacterKind = 1 },
                         Actor = new { Field1 = 100, Field3 = actor } };
        }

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
                        Players = new[] { Warrior(5, 3, "hero"), Warrior(6, 4, "[#FF0000]other") },
                    }));
            peer.On(41, 1, TestPeer.Message(42, new { ConnectionNumber = 5 }, 12, "datagram"));
            Assert.IsTrue(net.SendEnterRoom(0, true, RoomMode.Value2, 1, 2, 3));
            Until(() => net.DatagramInUse, "the datagram binding");
            net.LocalPlay = false;
            NetCharacterSeam.Install(CharacterRegistry.Instance);
        }

        static object Point(float x, float z) { return new { X = (int)(x * 10), Z = (int)(z * 10) }; }

        // The other player's warrior, spawned at (2, 0) and started with its race's actions.
        RemoteCharacterController SpawnTheWarrior(int actions)
        {
            peer.Send(61,
                      new { ActorId = 4,
                            Actor = new { Field1 = 100, Field3 = 4,
                                          Move = new { Position = Point(2, 0), Position2 = Point(2, 0) } } },
                      12);
            Until(() => NetScene.Characters.Exists(4), "the warrior's spawn");
            Transform other = CharacterRegistry.Instance.GetCharacter(4);
            stage.scene.Keep(other.gameObject);
            var remote = other.GetComponent<RemoteCharacterController>();
            Until(() => remote.actions.Length == actions, "the warrior's start-up");
            return remote;
        }

        [Test]
        public void AWarriorSpawnsWalksAttacksAndEndsWhereTheRecordSays()
        {
            EnterTheRoomWithAWarrior();
            peer.Send(61,
                      new { ActorId = 4,
                            Actor = new { Field1 = 100, Field3 = 4,
                                          Move = new { Position = Point(2, 0), Position2 = Point(2, 0) } } },
                      12);
            Until(() => NetScene.Characters.Exists(4), "the warrior's spawn");
            Transform other = CharacterRegistry.Instance.GetCharacter(4);
            stage.scene.Keep(other.gameObject);
            var remote = other.GetComponent<RemoteCharacterController>();
            Assert.IsNotNull(remote);
            Until(() => remote.actions.Length == 1, "the warrior's start-up");
            Assert.AreEqual(3, remote.faction, "the side of a clear team flag");
            Assert.AreEqual("[ #FF0000]other", stage.hud.labels.Last(), "the name is shown with its tag taken apart");

            peer.Send(2, new { ActorId = 4, To = Point(2, 5) }, 12);
            Until(() => remote.state == ActorState.Run, "the walk");
            Until(() => remote.state == ActorState.Idle, "the arrival");
            Vector3 there = other.position;
            Assert.AreEqual(2f, there.x, 0.05f);
            Assert.AreEqual(5f, there.z, 0.45f, "it stops within 0.4 of the target");

            peer.Send(5,
                      new { ActorId = 4, From = Point(2, 5), Heading = 180f, Action = 0, Value5 = 0, TargetId = 0,
                            To = Point(2, 3) },
                      12);
            Until(() => remote.state == ActorState.Attack, "the combo");
            Assert.AreEqual(180f, other.eulerAngles.y, 0.5f, "it faces the reported heading");
            Until(() => remote.state == ActorState.Idle && !remote.comboBusy, "the end of the combo");
            Assert.IsEmpty(remote.comboQueue, "the order was played and taken off the queue");

            int errors = log.ErrorLines.Length;
            peer.Send(5,
                      new { ActorId = 4, From = Point(2, 5), Heading = 0f, Action = 0, Value5 = 7, TargetId = 0,
                            To = Point(2, 3) },
                      12);
            Until(() => log.ErrorLines.Length > errors, "the refusal of a step the combo has not");
            StringAssert.Contains("has no step 7", log.ErrorLines.Last());
            Until(() => !remote.comboBusy, "the routine's end");
            errors = log.ErrorLines.Length;
            peer.Send(5,
                      new { ActorId = 4, From = Point(2, 5), Heading = 0f, Action = 9, Value5 = 0, TargetId = 0,
                            To = Point(2, 3) },
                      12);
            peer.Send(2, new { ActorId = 4, To = Point(2, 5.2f) }, 12);
            Until(() => log.ErrorLines.Length > errors, "the refusal of an action the race has not");
            StringAssert.Contains("No action 9", log.ErrorLines.Last());
            Assert.AreNotEqual(ActorState.Attack, remote.state);
            AssertPeerHappy();
        }

        public class BuffCase
        {
            public string Name;
            public int PlayMode;
            public int Button;
            public int Status;
            public bool Cast;
            public bool Cleared;
            public override string ToString() { return Name; }
        }

        public static readonly BuffCase[] BuffCases = {
            new BuffCase { Name = "the fourth skill's combo spends the skill buff", PlayMode = 2, Button = 4,
                           Status = 900906, Cleared = true },
            new BuffCase { Name = "another skill's combo keeps it", PlayMode = 2, Button = 3, Status = 900906 },
            new BuffCase { Name = "the fourth skill's combo keeps another status", PlayMode = 2, Button = 4,
                           Status = 900905 },
            new BuffCase { Name = "outside the team battle the buff stays", PlayMode = 0, Button = 4, Status = 900906 },
            new BuffCase { Name = "the fourth skill's cast spends the skill buff", PlayMode = 2, Button = 4,
                           Status = 900906, Cast = true, Cleared = true },
            new BuffCase { Name = "another skill's cast keeps it", PlayMode = 2, Button = 3, Status = 900906,
                           Cast = true },
            new BuffCase { Name = "outside the team battle a cast keeps it", PlayMode = 0, Button = 4, Status = 900906,
                           Cast = true },
        };

        // A remote member's combo or cast of the skill the buff lights spends the buff, as the local
        // character's press of that skill does: the race's fourth skill is a cast.
        [TestCaseSource("BuffCases")]
        public void TheBuffsSkillClearsTheStatusInTheTeamBattle(BuffCase c)
        {
            RaceActions warrior = stage.actions.raceActions[0];
            if (c.Cast)
                warrior.actions = new[] { new ActionData {
                    kind = 1, skillMotion = new SkillMotionData { clip = warrior.actions[0].combo.steps[0].clip }
                } };
            EnterTheRoomWithAWarrior();
            SetPlayMode(c.PlayMode);
            RemoteCharacterController remote = SpawnTheWarrior(1);
            remote.actions[0].skillRecord = new ActiveSkillRank { Button = c.Button };
            TolvarItemDef.ItemData status = ItemDataTable.GetItemData((TolvarItemDef.ItemType)c.Status);
            Assert.IsNotNull(status, "the status item " + c.Status);
            remote.ApplyItemEffect(status, 0f);
            Assert.AreSame(status, remote.activeStatusItem);
            peer.Send(5,
                      new { ActorId = 4, From = Point(2, 0), Heading = 0f, Action = 0, Value5 = 0, TargetId = 0,
                            To = Point(2, 3) },
                      12);
            Until(() => remote.state == (c.Cast ? ActorState.AttackSpecial : ActorState.Attack), "the action");
            Assert.AreEqual(c.Cleared, remote.activeStatusItem == null, "the status after the action's start");
            Assert.AreEqual(c.Cleared, log.Output.Contains("The skill buff of character 4 spent on its action 0"),
                            "the log tells of the buff spent");
            Until(() => !remote.comboBusy && !remote.skillBusy, "the end of the action");
            AssertPeerHappy();
        }

        // A cast with its clip plays the skill's motion, tells the log which skill the character
        // played, and ends standing.
        [Test]
        public void ASkillOrderPlaysItsMotionAndTellsTheLog()
        {
            RaceActions warrior = stage.actions.raceActions[0];
            AnimationClip clip = warrior.actions[0].combo.steps[0].clip;
            warrior.actions =
                new[] { warrior.actions[0],
                        new ActionData { kind = 1,
                                         skillMotion = new SkillMotionData { clip = clip, handEffectTime = 0.1f } } };
            EnterTheRoomWithAWarrior();
            RemoteCharacterController remote = SpawnTheWarrior(2);
            Assert.IsFalse(log.Output.Contains("Skill 1 of character 4 played"), "nothing cast yet");
            peer.Send(5,
                      new { ActorId = 4, From = Point(2, 0), Heading = 90f, Action = 1, Value5 = 0, TargetId = 0,
                            To = Point(2, 3) },
                      12);
            Until(() => remote.state == ActorState.AttackSpecial, "the cast");
            Until(() => log.Output.Contains("Skill 1 of character 4 played"), "word of the skill played");
            Until(() => !remote.skillBusy, "the routine's end");
            Assert.AreEqual(ActorState.Idle, remote.state);
            Assert.IsEmpty(log.ErrorLines);
            AssertPeerHappy();
        }

        // A cast whose action has no skill clip is refused and leaves the warrior standing, not
        // attacking until its next move.
        [Test]
        public void ASkillOrderWithoutAClipLeavesTheWarriorIdle()
        {
            RaceActions warrior = stage.actions.raceActions[0];
            warrior.actions = new[] { warrior.actions[0], new ActionData { kind = 1 } };
            EnterTheRoomWithAWarrior();
            RemoteCharacterController remote = SpawnTheWarrior(2);
            int errors = log.ErrorLines.Length;
            peer.Send(5,
                      new { ActorId = 4, From = Point(2, 0), Heading = 0f, Action = 1, Value5 = 0, TargetId = 0,
                            To = Point(2, 3) },
                      12);
            Until(() => log.ErrorLines.Length > errors, "the refusal of a cast without a clip");
            StringAssert.Contains("has no skill clip", log.ErrorLines.Last());
            Until(() => !remote.skillBusy, "the routine's end");
            Assert.AreEqual(ActorState.Idle, remote.state);
            Assert.IsFalse(remote.IsAttacking());
            AssertPeerHappy();
        }
    }
}
