using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;

namespace Morvask.Tests
{
    // The answers and relays of a room, sent by the peer with Google's encoder into a client that
    // logged in, entered room 12 as actor 3 and bound its datagram channel. Actor 4 is another
    // player's character, 50 a monster, 60 a gate.
    [TestFixture]
    public class HandlerTests : ConversationFixture
    {
        const string Sentinel = "MoveTo 4 (99.9,0,0)";

        public sealed class Case
        {
            public string Name;
            public int Mode;
            public Action<SceneRecorder> Setup = s =>
            {};
            public int Id;
            public object Record;
            public string[] Calls = new string[0];
            // A text the one error or warning line must carry; null when none may appear.
            public string Logged;

            public override string ToString() { return Name; }
        }

        static readonly object Origin = new { X = 0, Z = 0 };

        static IEnumerable<Case> Cases()
        {
            yield return new Case { Name = "move of a remote character", Id = 2,
                                    Record = new { ActorId = 4, To = new { X = 10, Z = 20 } },
                                    Calls = new[] { "MoveTo 4 (1,0,2)" } };
            yield return new Case { Name = "move of an unknown actor", Id = 2,
                                    Record = new { ActorId = 77, To = Origin }, Logged = "actor 77" };
            yield return new Case { Name = "move of a monster is left alone", Id = 2,
                                    Record = new { ActorId = 50, To = Origin } };
            yield return new Case { Name = "own position relayed back", Id = 6,
                                    Record = new { ActorId = 3, Position = Origin, Heading = 5.0f } };
            yield return new Case { Name = "position of a remote character", Id = 6,
                                    Record = new { ActorId = 4, Position = new { X = -5, Z = 5 }, Heading = 90.0f },
                                    Calls = new[] { "SyncPosition 4 (-0.5,0,0.5) 90" } };
            yield return new Case { Name = "turn of a monster keeps its height", Id = 7,
                                    Record = new { ActorId = 50, Pos = new { X = 30, Z = 40 }, Heading = 45.0f },
                                    Calls = new[] { "Place 50 (3,7,4) 45" } };
            yield return new Case { Name = "turn of a remote character only sets its destination", Id = 7,
                                    Record = new { ActorId = 4, Pos = new { X = 30, Z = 40 }, Heading = 45.0f },
                                    Calls = new[] { "SetDestination 4 (3,0,4)" } };
            yield return new Case { Name = "a non-finite heading is refused", Id = 6,
                                    Record = new { ActorId = 4, Position = Origin, Heading = "NaN" },
                                    Logged = "heading" };
            yield return new Case { Name = "health list stops at the unknown actor", Id = 22,
                                    Record =
                                        new { ActorIds = new[] { 4, 77, 50 }, IntValues = new[] { -5, -6, -7 },
                                              Flags = new[] { true, false, true }, UintValues = new[] { 1, 2, 3 } },
                                    Calls = new[] { "ChangeHealth 4 -5 True 1" }, Logged = "actor 77" };
            yield return new Case { Name = "health list stops at its shortest list", Id = 22,
                                    Record = new { ActorIds = new[] { 4, 50 }, IntValues = new[] { -5, -6 },
                                                   Flags = new[] { true }, UintValues = new[] { 1, 2 } },
                                    Calls = new[] { "ChangeHealth 4 -5 True 1" }, Logged = "1 of 2" };
            yield return new Case { Name = "second stat list", Id = 23,
                                    Record = new { ActorIds = new[] { 50, 4 }, IntValues = new[] { 2, 3 },
                                                   UintValues = new[] { 7, 8 } },
                                    Calls = new[] { "ChangeSecondStat 50 2 7", "ChangeSecondStat 4 3 8" } };
            yield return new Case {
                Name = "hit by an unknown attacker changes nothing", Id = 4,
                Record =
                    new { AttackerId = 77, AttackerPos = Origin, SkillId = 1, StepIndex = 2, HitIndex = 3,
                          Targets = new[] { new { TargetId = 4, Damage = 9, DamageFlag = false, Killed = false,
                                                  Field7 = false, Field8 = false, RemainHp = 1, EffectKind = 0 } } },
                Logged = "actor 77"
            };
            yield return new Case { Name = "revival outside the team battle stays in place", Id = 54,
                                    Record = new { SourceId = 4, ActorId = 50, ActionId = 80, ActionValue = 20,
                                                   Pos = new { X = 10, Z = 10 }, Heading = 1.0f },
                                    Calls = new[] { "Revive 50 80 20" } };
            yield return new Case { Name = "revival in the team battle moves and holds the destination", Mode = 2,
                                    Id = 54,
                                    Record = new { SourceId = 50, ActorId = 4, ActionId = 80, ActionValue = 20,
                                                   Pos = new { X = 10, Z = 10 }, Heading = 1.0f },
                                    Calls =
                                        new[] { "Revive 4 80 20", "Place 4 (1,0,1) 1", "SetDestination 4 (1,0,1)" } };
            yield return new Case {
                Name = "revival of an actor not yet ready", Setup = s => s.Actors[50].Ready = false, Id = 54,
                Record = new { SourceId = 4, ActorId = 50, ActionId = 80, ActionValue = 20, Pos = Origin }
            };
            yield return new Case { Name = "a gate opened by an actor", Id = 19,
                                    Record = new { ActorId = 4, MobId = 60, Kind = 0 },
                                    Calls = new[] { "Activate 60 4" } };
            yield return new Case { Name = "closing a monster is an error", Id = 20, Record = new { ActorId = 50 },
                                    Logged = "actor 50" };
            yield return new Case { Name = "level-up of a remote character", Id = 38,
                                    Record = new { PlayerNo = 4, Level = 12 },
                                    Calls = new[] { "PlayLevelUpEffect 4" } };
            yield return new Case { Name = "own level-up relayed back", Id = 38,
                                    Record = new { PlayerNo = 3, Level = 12 } };
            yield return new Case { Name = "level-up of a monster is left alone", Id = 38,
                                    Record = new { PlayerNo = 50, Level = 12 } };
            yield return new Case { Name = "level-up of an unknown actor", Id = 38,
                                    Record = new { PlayerNo = 77, Level = 12 }, Logged = "actor 77" };
            yield return new Case { Name = "boost of a remote character", Id = 51,
                                    Record = new { ActorId = 4, Flag = true }, Calls = new[] { "SetBoost 4 True" } };
            yield return new Case {
                Name = "monster spawn that chases at once", Setup = s => s.Areas = new[] { 7, 8 }, Id = 11,
                Record = new { Mobs = new[] { new { MobKind = 1, ActorId = 70, Position = new { X = 10, Z = 0 },
                                                    Heading = 90.0f, SpawnState = 2, TargetId = 4, Health = 5,
                                                    SecondStat = 6,
                                                    AIParams = new { Param1 = 0.5f, Param2 = 0.25f, Param3 = 2.0f },
                                                    StartValue = 9, ChaseSpeed = 3.0f } } },
                Calls = new[] { "SpawnMonster 1 70 (1,0,0) 90 5 6", "SnapToGround 70", "SetSpawnState 70 2",
                                "SetAIParams 70 0.5 0.25 2", "InitStartValue 70 9", "SetAreas 70 [7,8]",
                                "SetMoveSpeed 70 3", "SteerTowards 70 (0,0,0)", "SetTarget 70 4" }
            };
            yield return new Case {
                Name = "a monster whose statistics are applied keeps them", Id = 11,
                Record = new { Mobs = new[] { new { MobKind = 99, ActorId = 71, Position = Origin, SpawnState = 3,
                                                    AttackValue = 4,
                                                    AIParams = new { Param1 = 1.0f, Param2 = 1.0f, Param3 = 1.0f },
                                                    StartValue = 9, TargetId = 4, ChaseSpeed = 2.0f } } },
                Calls = new[] { "SpawnMonster 99 71 (0,0,0) 0 0 0", "SnapToGround 71", "SetSpawnState 71 3",
                                "SetAreas 71 []", "StartMobAttack 71 4 False 0" }
            };
            yield return new Case { Name = "a negative chase speed is refused", Id = 13,
                                    Record = new { MobId = 50, TargetId = 4, MobPos = Origin, Heading = 0.0f,
                                                   Speed = -1.0f },
                                    Logged = "speed of -1" };
            yield return new Case {
                Name = "attack waits its delay in seconds and faces the target",
                Setup = s => s.Actors[4].Position = new Vector3(0, 0, 5), Id = 14,
                Record = new { MobId = 50, TargetId = 4, AttackId = 6, MobPos = new { X = 10, Z = 0 }, Heading = 0.0f,
                               Field6 = true, DelayMs = 1500 },
                Calls = new[] { "SetAttackPosition 50 (1,0,0)", "Place 50 (0,7,0) 0", "StartMobAttack 50 6 True 1.5" }
            };
            yield return new Case { Name = "drops of other owners are not made", Id = 15,
                                    Record = new { Drops = new[] { Drop(0, 1), Drop(3, 2), Drop(9, 3) } },
                                    Calls = new[] { "SpawnGroundDrop 1 900001 False (0,0,0)",
                                                    "SpawnGroundDrop 2 900001 False (0,0,0)" } };
            yield return new Case { Name = "the own pick-up relayed back leaves the drop listed",
                                    Setup = s => s.Drops[8] = "drop 8", Id = 28,
                                    Record = new { PlayerNo = 3, DropNo = 8, ItemType = 900003 }, Logged = "drop 8" };
            yield return new Case { Name = "another player's pick-up of a usable item",
                                    Mode = 2,
                                    Setup = s => s.Drops[8] = "drop 8",
                                    Id = 28,
                                    Record = new { PlayerNo = 4, DropNo = 8, ItemType = 900003 },
                                    Calls = new[] { "Collect drop 8", "ApplyItemEffect 4 900003 0",
                                                    "AddPickupLine 4 900003" } };
            yield return new Case { Name = "a pick-up of a plain item starts no effect",
                                    Mode = 2,
                                    Setup = s => s.Drops[8] = "drop 8",
                                    Id = 28,
                                    Record = new { PlayerNo = 4, DropNo = 8, ItemType = 900001 },
                                    Calls = new[] { "Collect drop 8" } };
            yield return new Case { Name = "the own pick-up confirmed", Setup = s => s.Drops[8] = "drop 8", Id = 63,
                                    Record = new { PlayerNo = 3, DropNo = 8, ItemType = 900001,
                                                   ItemSerial = 123456789012, Success = true },
                                    Calls = new[] { "PickUp drop 8 123456789012" } };
            yield return new Case {
                Name = "a refused pick-up leaves the drop", Setup = s => s.Drops[8] = "drop 8", Id = 63,
                Record = new { PlayerNo = 3, DropNo = 8, ItemType = 900001, ItemSerial = 1, Success = false },
                Logged = "drop 8"
            };
            yield return new Case {
                Name = "a pick-up answer for another player leaves the drop listed", Setup = s => s.Drops[8] = "drop 8",
                Id = 63, Record = new { PlayerNo = 4, DropNo = 8, ItemType = 900001, ItemSerial = 1, Success = true },
                Logged = "drop 8"
            };
            yield return new Case { Name = "a stage trigger by name",
                                    Setup = s => s.StageObjects = new HashSet<string> { "Door" }, Id = 21,
                                    Record = new { ObjectName = "Door" }, Calls = new[] { "FireStageTrigger Door" } };
            yield return new Case { Name = "an unknown stage object",
                                    Setup = s => s.StageObjects = new HashSet<string>(), Id = 21,
                                    Record = new { ObjectName = "Gone" }, Logged = "Gone" };
            yield return new Case { Name = "a match end clears the ready flags and resets the items", Id = 59,
                                    Record = new { Value = 1 }, Calls = new[] { "ResetItems" } };
            yield return new Case { Name = "a clock in a stage mode goes to the HUD", Mode = 3, Id = 62,
                                    Record = new { TimeLeft = 12.5f }, Calls = new[] { "SetHudTimeLeft 12.5" } };
            yield return new Case { Name = "a clock in the team battle goes to the panel", Mode = 2, Id = 62,
                                    Record = new { TimeLeft = 12.5f }, Calls = new[] { "SetTimeLeft 12.5" } };
            yield return new Case { Name = "an infinite clock is refused", Mode = 2, Id = 62,
                                    Record = new { TimeLeft = "Infinity" }, Logged = "for 62" };
            yield return new Case { Name = "chat in the room", Id = 9,
                                    Record = new { RoomNumber = 12, Language = 2, CharacterKind = 1,
                                                   SenderName = "other", Text = "hi", TextOnly = 1 },
                                    Calls = new[] { "AddChatLine other: hi True" } };
            yield return new Case { Name = "colour tags in another player's chat are shown as written", Id = 9,
                                    Record = new { RoomNumber = 12, Language = 2, CharacterKind = 1,
                                                   SenderName = "[#f00]x", Text = "aRGBA(1, 0, 0, 0)b", TextOnly = 0 },
                                    Calls = new[] { "AddChatLine [ #f00]x: aRGBA (1, 0, 0, 0)b False" } };
            yield return new Case { Name = "a start answer from the host when this player hosts",
                                    Setup = s => s.RoomPanel = true, Id = 46,
                                    Record = new { ActorId = 4, Accepted = true }, Logged = "from 4" };
            yield return new Case { Name = "a ready flag passes to the room screen", Setup = s => s.RoomPanel = true,
                                    Id = 44, Record = new { ActorId = 4, Ready = true },
                                    Calls = new[] { "SetPlayerReady 4 True" } };
            yield return new Case { Name = "a team answer not applied is ignored", Setup = s => s.RoomPanel = true,
                                    Id = 48, Record = new { ActorId = 4, Team = true, Applied = false } };
        }

        static object Drop(int owner, int number)
        {
            return new { OwnerId = owner, Pos = Origin, DropNo = number,
                         Item = new { ItemType = 900001, Count = 1, Field3 = 0, Field4 = 0, Field5 = 0 },
                         Field5 = false };
        }

        [SetUp]
        public void EnterTheRoom()
        {
            EnterRoom();
            scene.RoomPanel = false;
            scene.Add(4, new SceneRecorder.Actor { Remote = true });
            scene.Add(50, new SceneRecorder.Actor { Mob = true, Position = new Vector3(0, 7, 0) });
            scene.Add(60, new SceneRecorder.Actor { Gate = true });
            scene.Clear();
        }

        // Sends the packet and a move of actor 4 behind it; once that arrives the packet was handled.
        void Deliver(int id, object record)
        {
            peer.Send(id, record, 12);
            peer.Send(2, new { ActorId = 4, To = new { X = 999, Z = 0 } }, 12);
            Until(() => scene.Calls.Contains(Sentinel), "the packet behind " + id);
            scene.Calls.Remove(Sentinel);
        }

        [TestCaseSource("Cases")]
        public void EachAnswerActsOnTheScene(Case c)
        {
            SetPlayMode(c.Mode);
            c.Setup(scene);
            int before = log.ErrorLines.Length;
            Deliver(c.Id, c.Record);
            CollectionAssert.AreEqual(c.Calls, scene.Calls);
            string[] lines = log.ErrorLines.Skip(before).ToArray();
            if (c.Logged == null)
                CollectionAssert.IsEmpty(lines);
            else
                Assert.IsTrue(lines.Length == 1 && lines[0].Contains(c.Logged), string.Join(" | ", lines));
            Assert.IsTrue(net.Client.IsConnected(), "the connection stays");
            Assert.AreEqual(12u, net.Room.RoomNumber, "the room stays");
        }

        [Test]
        public void AJoinAndALeaveDuringTheMatchDropTheLeaversTargets()
        {
            SetPlayMode(2);
            scene.Add(51, new SceneRecorder.Actor { Mob = true, Target = 8 });
            scene.Add(52, new SceneRecorder.Actor { Mob = true, Target = 4 });
            Deliver(10, new { Field1 = 0, Player = Player(9, 8, "third", true),
                              TeamEntry = new { EntryId = 8, ValueA = 1, ValueB = 2 } });
            Assert.AreEqual(3, net.Room.Players.Count);
            Assert.AreEqual(1, net.Room.ResultEntries.Count);
            scene.Add(8, new SceneRecorder.Actor { Remote = true });
            Deliver(24, new { ConnectionNo = 9, ActorId = 8, HostId = 4 });
            Assert.AreEqual(4u, net.Room.HostPlayerId);
            Assert.AreEqual(2, net.Room.Players.Count);
            CollectionAssert.AreEqual(new[] { "AddPlayerLine 8 False", "Remove 8", "ClearTarget 51" }, scene.Calls);
            Assert.AreEqual(4u, scene.Actors[52].Target);
        }

        [Test]
        public void TheMatchStartPlacesTheLocalCharacterAndMakesTheOthers()
        {
            SetPlayMode(2);
            scene.Actors.Remove(4);
            Deliver(60, new {
                Field1 = 0,
                Actors = new object[] { new { Field1 = 100, Field2 = 0, Field3 = 3,
                                              Move = new { Position = new { X = 10, Z = 0 }, Angle = 30.0f } },
                                        new { Field1 = 0, Field2 = 0, Field3 = 4,
                                              Move = new { Position = Origin, Position2 = new { X = 0, Z = 20 } } },
                                        new { Field1 = 1, Field2 = 0, Field3 = 99 } },
                Effects = new[] { new { ActorId = 4, ItemType = 900006, Elapsed = 1000.0f } },
            });
            Assert.AreEqual("PlaceLocal (1,0,0) 30 2", scene.Calls[0]);
            CollectionAssert.AreEqual(new[] { "CreateRemote 4", "SetSide 4 3", "LieDead 4", "MoveTo 4 (0,0,2)",
                                              "SnapToGround 4", "AddPlayerLine 4 True" },
                                      scene.Calls.Skip(1).Take(6));
            StringAssert.StartsWith("ApplyItemEffect 4 900006 -", scene.Calls[7],
                                    "the remaining time is passed even when negative");
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("actor 99")), log.Errors);
        }

        [Test]
        public void AnItemCountCorrectsTheOwnStackAndMarksTheSave()
        {
            GameState.AddItem(new ItemInfo { ItemType = 900001, Count = 2 }, false);
            GameState.SaveGame();
            Assert.IsFalse(GameState.IsDirty());
            Deliver(31, new { ActorId = 3, Kind = 0, Field3 = 0, ItemType = 900001, Count = 9 });
            Assert.AreEqual(9u, GameState.FindItem(900001).Count);
            Assert.IsTrue(GameState.IsDirty());
            CollectionAssert.AreEqual(new[] { "UpdateQuickItem 900001 9 True" }, scene.Calls);
        }

        [Test]
        public void TheThirdCurrencyGiftStopsAtTheLimit()
        {
            GameState.SetThirdCurrency(3999999990);
            Deliver(78, new { ThirdCurrencyGain = 100 });
            Assert.AreEqual(4000000000u, GameState.GetThirdCurrency());
            Deliver(78, new { ThirdCurrencyGain = 0 });
            CollectionAssert.AreEqual(new[] { "ShowBalances", "ShowBalances" }, scene.Calls);
        }

        [Test]
        public void AHandlerFailureIsLoggedWithItsNumberAndThePumpGoesOn()
        {
            // A varint that never ends, then a field of wire type 7.
            peer.Command(new { cmd = "send", id = 16, payload = "08ff", room = 12 });
            peer.Command(new { cmd = "send", id = 2, payload = "0f", room = 12 });
            Deliver(24, new { ConnectionNo = 9, ActorId = 77, HostId = 4 });
            Assert.AreEqual(4u, net.Room.HostPlayerId, "the packet after the bad ones");
            Assert.AreEqual(12u, net.Room.RoomNumber);
            Assert.AreEqual(2, net.Room.Players.Count);
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("Message 16 ")), log.Errors);
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("Message 2 ")), log.Errors);
        }
    }
}
