using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using GridCellGraph = Pathfinding.GridCellGraph;
using VarurIzorov;
using Morvask.Testing;
using Ziruz.Testing;
using Object = VarurIzorov.Object;
using Morvask.Tests.Actors;
using qirn.Game;
using TestPeer = Morvask.Tests.TestPeer;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.MonsterStageTests
{
    // The monsters' stage packed on its own player, in device combat: the warrior walks into the
    // entry zone, whose message calls a goblin, an archer and a shaman from behind the long wall;
    // they find the warrior round it over the stage's grid graph and strike; the warrior's combos
    // kill them and the shaman's goblins, the kills pay experience and drop the stage's gold, which
    // the warrior picks up; the wave's clearing ends the stage. The stage's scenery takes part too,
    // and last come two waves in server combat: the repository's game server's, which the warrior
    // fights, and one the loopback peer plays message by message.
    [TestFixture]
    public class MonsterStageTests
    {
        const float Frame = 0.02f;
        const float WallEnd = 4f;
        int finger;

        static string Here(string relative)
        {
            return Path.Combine(Path.GetDirectoryName(typeof(MonsterStageTests).Assembly.Location), relative);
        }

        [TestFixtureSetUp]
        public void LoadTheStage()
        {
            Assert.IsTrue(PlayerProbe.Start(Here("../../game/actors/monsters/tests/stage-player")),
                          "the player starts on the stage's data");
            PlayerProbe.RunFrames(1, Frame);
            GameState.ResetSave();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Monsters"));
            Assert.IsTrue(GameState.SelectCharacter(1));
            ActorScene.Hud = new RecordingHud();
            PlayerScene.Hud = new RecordingPlayerHud();
            Application.LoadLevel(1);
            PlayerProbe.RunFrames(2, Frame);
            Assert.IsNotNull(BattleSceneSetup.Instance, "the stage is loaded");
            // The monsters' turns, the warrior's dodges and the drops' places come from seeded
            // generators (the set-up seeded the engine's from the clock), so the picture keeps.
            MobRandom.Seed(3);
            VarurIzorov.Random.seed = 3;
        }

        [TestFixtureTearDown]
        public void ShutThePlayerDown()
        {
            ActorScene.Hud = null;
            PlayerScene.Hud = null;
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        static List<TolvarMobAIController> Living()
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

        static void RunUntil(Func<bool> done, float seconds, string what)
        {
            for (float t = 0f; t < seconds && !done(); t += Frame)
                PlayerProbe.RunFrames(1, Frame);
            Assert.IsTrue(done(), what + " within " + seconds + " s");
        }

        // One frame of the warrior's fight: every half second it walks towards the nearest monster
        // while none is near; with one near it holds its combo button.
        void Fight(PlayerCharacterController warrior, int frame)
        {
            TolvarMobAIController nearest = null;
            float distance = float.MaxValue;
            foreach (TolvarMobAIController mob in Living())
            {
                float d = Flat(mob.transform.position, warrior.transform.position);
                if (d < distance)
                {
                    distance = d;
                    nearest = mob;
                }
            }
            if (nearest != null && distance > 2.5f && frame % 25 == 0)
                Tap(nearest.transform.position);
            else if (nearest != null && distance <= 2.5f && !warrior.IsAttacking())
            {
                warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
                warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerHeld);
            }
        }

        static float Flat(Vector3 a, Vector3 b)
        {
            a.y = b.y = 0f;
            return (a - b).magnitude;
        }

        void Touch(Vector3 world, int phase)
        {
            Camera camera = Camera.main;
            Vector3 screen = camera.WorldToScreenPoint(world);
            float y = camera.pixelHeight - screen.y;
            if (phase == 0)
                ++finger;
            InputProbe.Touch(finger, phase, screen.x, y, screen.x, y, phase == 0 ? new long[] { finger } : new long[0]);
            PlayerProbe.RunFrames(1, Frame);
        }

        void Tap(Vector3 world)
        {
            Touch(world, 0);
            Touch(world, 3);
        }

        // The stage's local warrior, made at the player's spawn when there is none yet.
        static PlayerCharacterController Warrior()
        {
            Transform local = CharacterRegistry.Instance.GetLocalCharacter();
            if (local == null)
            {
                local = CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Vector3.zero,
                                                                        Quaternion.identity);
                local.GetComponent<PlayerCharacterController>().useJoystick = false;
                BattleSceneSetup.Instance.PlaceLocalPlayer();
                Camera.main.GetComponent<CameraFollow>().SetTarget(local);
                PlayerProbe.RunFrames(5, Frame);
            }
            return local.GetComponent<PlayerCharacterController>();
        }

        // The warrior of a battle the server runs in this scene, whose stage an earlier case may
        // have cleared: the monsters stood down then, and this battle is a new one.
        static PlayerCharacterController WarriorOfTheServersBattle()
        {
            MobAIManager.Instance.stoodDown = false;
            return Warrior();
        }

        static int GoldOnTheGround()
        {
            int count = 0;
            foreach (Object found in Object.FindObjectsOfType(typeof(GoldDrop)))
                if (!((GoldDrop)found).IsCollected)
                    count++;
            return count;
        }

        // After the wave (or alone): the named path is registered, a zone shows the banner, the spike
        // trap and the shrine take and give back hit points, the crate breaks into gold, the gate
        // goes down and up with its clips, the marker marks and the billboard faces the camera.
        [Test]
        public void TheWarriorWalksThroughTheStagesScenery()
        {
            PlayerCharacterController warrior = Warrior();
            Vector3[] patrol = NamedPath.GetPath("patrol");
            Assert.IsNotNull(patrol, "the named path is found in any case");
            Assert.AreEqual(new Vector3(8f, 0f, 8f), patrol[3]);

            GameObject banner = GameObject.Find("Banner Zone");
            Transform hidden = null;
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(Transform)))
                if (found.name == "Banner")
                    hidden = (Transform)found;
            Assert.IsNotNull(banner);
            Assert.IsFalse(hidden.gameObject.active, "the banner waits hidden");
            warrior.Teleport(new Vector3(-9f, 0f, -11f));
            // The camera catches up with the warrior before a tap aims through it.
            PlayerProbe.RunFrames(50, Frame);
            // Through the zone: a tap on its volume would not reach the ground.
            Tap(new Vector3(-9f, 0f, -5f));
            RunUntil(() => hidden.gameObject.active, 4f, "the zone's banner");

            // The trap fires at the warrior standing on it; the shrine fills its hit points again.
            float full = warrior.maxHp;
            Tap(new Vector3(-5f, 0f, -9f));
            RunUntil(() => warrior.hp < full, 8f, "the spikes' hit");
            Tap(new Vector3(-7f, 0f, -3.5f));
            var shrine = GameObject.Find("Shrine").GetComponent<RestoreShrine>();
            RunUntil(() => shrine.IsOpened(), 6f, "the shrine's activation");
            Assert.AreEqual(full, warrior.hp, "the shrine restored every hit point");

            var crate = GameObject.Find("Crate").GetComponent<BreakableObject>();
            int coins = GoldOnTheGround();
            Assert.IsTrue(crate.ReceiveHit(warrior.transform, 0, 0, 0, 50, new HitInfo(), false, false,
                                           crate.transform.position, 0f));
            RunUntil(() => GoldOnTheGround() > coins, 2f, "the crate's gold");
            Assert.AreEqual(ActorState.Dead, crate.state);

            var gate = GameObject.Find("Gate").GetComponent<Gate>();
            Transform door = gate.transform.Find("Door");
            gate.Open();
            Assert.IsTrue(gate.busy);
            RunUntil(() => !gate.busy, 3f, "the gate's opening");
            Assert.IsTrue(gate.isOpen);
            Assert.Less(door.localPosition.y, -1f, "the door is down in the ground");
            gate.Close();
            RunUntil(() => !gate.busy, 3f, "the gate's closing");
            Assert.IsFalse(gate.isOpen);
            Assert.AreEqual(1f, door.localPosition.y, 1e-3f);

            // The marker grows towards the warrior for its moment and hides; the billboard faces the camera.
            var marker = GameObject.Find("Target Marker").GetComponent<TargetMarker>();
            marker.SetTarget(warrior.transform);
            PlayerProbe.RunFrames(15, Frame);
            Assert.Greater(marker.transform.localScale.x, 1.1f, "half way to its larger size");
            RunUntil(() => !marker.gameObject.active, 2f, "the marker's end");
            Transform board = GameObject.Find("Billboard").transform;
            Vector3 towards = (Camera.main.transform.position - board.position).normalized;
            Assert.Greater(Vector3.Dot(board.forward, towards), 0.999f, "the billboard faces the camera");
            PlayerProbe.TakeLog();
        }

        [Test]
        public void TheWarriorBeatsAWaveOfTheThreeKindsAndCollectsTheirGold()
        {
            StageGridGraph stageGraph = Object.FindObjectOfType(typeof(StageGridGraph)) as StageGridGraph;
            Assert.IsNotNull(stageGraph);
            GridCellGraph graph = stageGraph.graph;
            Assert.AreEqual(60, graph.width, "30 m of half-metre cells");
            Assert.IsFalse(graph.FindNearest(new Vector3(0f, 0f, 3f)).nearestNode.walkable,
                           "the long wall blocks its cells");
            Assert.IsTrue(graph.FindNearest(new Vector3(0f, 0f, 6f)).nearestNode.walkable);

            PlayerCharacterController warrior = Warrior();
            Transform spawned = warrior.transform;
            Assert.AreEqual(0, Living().Count, "nothing comes before the warrior enters the zone");

            Tap(new Vector3(0f, 0f, -3.5f));
            RunUntil(() => Living().Count >= 3, 6f, "the wave behind the wall");
            var kinds = new HashSet<int>();
            foreach (TolvarMobAIController mob in Living())
                kinds.Add(mob.raceId);
            CollectionAssert.AreEquivalent(new[] { 40, 90, 91 }, kinds, "a goblin, an archer and a shaman");

            // Their ways lead round an end of the wall, not through it.
            bool round = false;
            float hpBefore = warrior.hp;
            RunUntil(
                () =>
                {
                    foreach (TolvarMobAIController mob in Living())
                        if (mob.followingPath && mob.currentPath != null)
                            foreach (Vector3 point in mob.currentPath.points)
                                round |= Mathf.Abs(point.x) > WallEnd && point.z > 0f && point.z < 6f;
                    return round && warrior.hp < hpBefore;
                },
                20f, "a way round the wall and a blow on the warrior");
            // The blow sounds as its attack's impact, and the first is told.
            List<string> told = new List<string>(PlayerProbe.TakeLog()).FindAll(entry => entry.Contains(" sounds "));
            Assert.AreEqual(1, told.Count, "one blow told: " + string.Join("; ", told.ToArray()));
            StringAssert.IsMatch(@"The blow of (Goblin|Archer|Shaman)\S* sounds (Blade|Blunt) Impact\|", told[0]);

            Texture2D shot = ScenePicture.Take(Camera.main, 320, 240);
            string differs =
                ScenePicture.Differences(shot, Environment.GetEnvironmentVariable("MONSTER_STAGE_REFERENCE"),
                                         Environment.GetEnvironmentVariable("MONSTER_STAGE_SHOT"));
            Object.DestroyImmediate(shot);
            Assert.IsNull(differs, "the wave's picture");

            uint exp = GameState.GetExp();
            MonsterWave wave = BattleSceneSetup.Instance.activeStage.waves[0];
            int frame = 0;
            RunUntil(
                () =>
                {
                    Fight(warrior, ++frame);
                    return wave.done;
                },
                60f, "the wave cleared");
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            Assert.IsFalse(warrior.IsDead(), "the warrior wins");
            Assert.Greater(GameState.GetExp(), exp, "the kills paid experience");
            foreach (int race in new[] { 40, 90, 91 })
                Assert.That(warrior.runRecord.counts.ContainsKey(race), "a kill of race " + race + " is counted");
            Assert.IsTrue(wave.endHandler.finished && wave.endHandler.success, "the stage ends as cleared");

            // The last kill's coins land.
            PlayerProbe.RunFrames(75, Frame);
            Assert.Greater(GoldOnTheGround(), 0, "the kills dropped the stage's gold");
            var gold = new List<GoldDrop>();
            foreach (Object found in Object.FindObjectsOfType(typeof(GoldDrop)))
                if (!((GoldDrop)found).IsCollected)
                    gold.Add((GoldDrop)found);
            uint currency = GameState.GetCurrency();
            foreach (GoldDrop coin in gold)
            {
                // The walk to an earlier coin may have picked this one up on the way.
                if (coin == null || coin.IsCollected)
                    continue;
                Vector3 at = coin.transform.position;
                Tap(new Vector3(at.x, 0f, at.z));
                GoldDrop target = coin;
                RunUntil(() => target == null || target.IsCollected, 6f, "the warrior at a coin");
            }
            Assert.Greater(GameState.GetCurrency(), currency, "the gold is the warrior's");
            Assert.Greater(warrior.runRecord.currencyGained, 0);
            PlayerProbe.TakeLog();
        }

        static object Point(float x, float z) { return new { X = (int)(x * 10), Z = (int)(z * 10) }; }

        static void UntilInTime(Func<bool> condition, string what)
        {
            DateTime end = DateTime.Now.AddMilliseconds(TestPeer.TimeoutMs);
            while (!condition())
            {
                if (DateTime.Now > end)
                    Assert.Fail("timed out waiting for " + what);
                PlayerProbe.RunFrames(1, Frame);
                System.Threading.Thread.Sleep(2);
            }
        }

        // Last but one, as the server takes the stage over: the repository's game server starts the
        // room the warrior opens, readies and starts alone with a battle whose wave of the three
        // kinds runs at the warrior and strikes it, whose answers to its hit reports kill them, and
        // which ends in the server's result.
        [Test]
        public void TheWaveOfTheGameServerFallsToTheWarrior()
        {
            // Where the server places the warrior at the start.
            PlayerCharacterController warrior = WarriorOfTheServersBattle();
            warrior.Teleport(Vector3.zero);
            NetManager net = NetManager.Instance;
            IBattlePanel installed = NetScene.Battle;
            var panel = new RecordingBattlePanel();
            NetScene.Battle = panel;
            using (var server = new Morvask.Screens.RootTests.GameServerProcess())
            {
                try
                {
                    net.ReadServerList("1,server_one,127.0.0.1\r\n");
                    Assert.IsTrue(net.Connect("127.0.0.1", server.LoginPort));
                    UntilInTime(() => !net.ConnectPending, "the connect");
                    Assert.IsTrue(net.SendLogin("fighter", "two", "three"));
                    UntilInTime(() => net.Room.AccountKey != 0, "the login answer");
                    Assert.IsTrue(net.Reconnect());
                    UntilInTime(() => !net.ConnectPending, "the game server's connect");
                    Assert.IsTrue(net.SendRelogin());
                    UntilInTime(() => net.IsLoggedIn, "the game server's login");
                    // The server's wave follows the binding at once: its ids must be kept.
                    net.LocalPlay = false;
                    // A new room of no team battle, which its host starts on one team.
                    Assert.IsTrue(net.SendEnterRoom(0, false, RoomMode.Value0, 1, 2, 3));
                    UntilInTime(() => net.DatagramInUse, "the room's datagram channel");
                    Assert.IsTrue(net.SendReady(true));
                    Assert.IsTrue(net.SendStartCancel(), "the host's countdown is over");
                    // The stage stands, as a network battle's set-up says: the server's fight begins.
                    net.PlaceLocalPlayer();

                    UntilInTime(() => Living().Count == 3, "the server's wave");
                    var kinds = new List<int>();
                    foreach (TolvarMobAIController mob in Living())
                        kinds.Add(mob.raceId);
                    CollectionAssert.AreEquivalent(new[] { 40, 90, 91 }, kinds);
                    float before = warrior.hp;
                    UntilInTime(() => warrior.hp < before, "a monster's blow on the server's word");

                    // Two minutes of the fight's own frames, however long a loaded machine takes
                    // to draw them: the warrior's blows come frame by frame. The server holds the
                    // warrior where its speed takes it on the server's clock, so the frames never
                    // run ahead of that clock: run faster, the warrior strikes from where the server
                    // has not yet let it get to, and misses.
                    const float FightSeconds = 120f;
                    var clock = System.Diagnostics.Stopwatch.StartNew();
                    float fightStart = Time.time;
                    for (int frame = 1; Living().Count > 0; frame++)
                    {
                        Assert.LessOrEqual(frame * Frame, FightSeconds,
                                           "the server's wave falls within two minutes of the fight");
                        Fight(warrior, frame);
                        PlayerProbe.RunFrames(1, Frame);
                        int ahead = (int)((Time.time - fightStart - clock.Elapsed.TotalSeconds) * 1000.0);
                        System.Threading.Thread.Sleep(Math.Max(ahead, 1));
                    }
                    warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
                    Assert.IsFalse(warrior.IsDead(), "the warrior wins");
                    UntilInTime(() => CharacterRegistry.Instance.GetCharacter(80) == null &&
                                      CharacterRegistry.Instance.GetCharacter(81) == null &&
                                      CharacterRegistry.Instance.GetCharacter(82) == null,
                                "the ends of their deaths");

                    // The wave's end is the server's: it tells the battle's result, a win with the
                    // warrior's three kills, to the battle's panel.
                    UntilInTime(() => panel.result != null, "the server's battle result");
                    Assert.AreEqual(0, (int)panel.result.EndKind, "the wave fell");
                    Assert.AreEqual(0, (int)panel.result.Outcome,
                                    "won by the warrior's side, the first, with its kills");
                    ResultEntry own = panel.result.Entries.Find(e => e.EntryId == (uint)warrior.actorId);
                    Assert.IsNotNull(own, "the warrior's line of the result");
                    Assert.AreEqual(3u, own.ValueA, "its kills");
                    Assert.Greater(own.ValueB, 0u, "its damage");
                    Assert.IsNotNull(panel.status, "the last standing came before the result");
                }
                finally
                {
                    net.Disconnect();
                    net.LocalPlay = true;
                    NetScene.Battle = installed;
                }
            }
            PlayerProbe.TakeLog();
        }

        // The battle panel's part of a server battle, kept as the server tells it.
        class RecordingBattlePanel : IBattlePanel
        {
            public BattleStatus status;
            public BattleResult result;

            public void SetStatus(BattleStatus given) { status = given; }
            public void ApplyScore(BattleScoreNotify score) {}
            public void Finish(BattleResult given) { result = given; }
            public void SetTimeLeft(float seconds) {}
            public void AddPlayerLine(uint actorId, bool joined) {}
            public void AddPickupLine(uint actorId, TolvarItemDef.ItemData item) {}
        }

        // Last, as the server takes the stage over: the loopback peer plays the game server, whose
        // spawn list brings the three kinds with their tables' statistics, whose chase updates and
        // attack orders move them and strike the warrior, and whose hits kill them.
        [Test]
        public void TheWaveTheServerSendsComesChasesStrikesAndDies()
        {
            PlayerCharacterController warrior = WarriorOfTheServersBattle();
            warrior.Teleport(new Vector3(0f, 0f, -6f));
            NetManager net = NetManager.Instance;
            using (var peer = new TestPeer())
            {
                try
                {
                    net.ReadServerList("1,server_one,127.0.0.1\r\n");
                    Assert.IsTrue(net.Connect("127.0.0.1", peer.TcpPort));
                    UntilInTime(() => !net.ConnectPending, "the connect");
                    peer.On(68, 1,
                            TestPeer.Message(69, new { Result = 0, AccountKey = 77,
                                                       Servers = new { Servers = new[] {
                                                           new { Host = "127.0.0.1", Port = (int)peer.TcpPort }
                                                       } } }));
                    Assert.IsTrue(net.SendLogin("hero", "two", "three"));
                    UntilInTime(() => net.Room.AccountKey == 77, "the first login answer");
                    Assert.IsTrue(net.Reconnect());
                    UntilInTime(() => !net.ConnectPending, "the reconnect");
                    peer.On(70, 1, TestPeer.Message(69, new { Result = 0, ConnectionNumber = 5 }));
                    Assert.IsTrue(net.SendRelogin());
                    UntilInTime(() => net.IsLoggedIn, "the second login answer");
                    peer.On(29, 1,
                            TestPeer.Message(16, new {
                                Result = 0,
                                RoomNo = 12,
                                HostId = 3,
                                DatagramPort = (int)peer.UdpPort,
                                HostFlag = 1,
                                NoRoom = false,
                                Players = new[] { new { User = new { UserNo = 5, Name = "hero", CharacterKind = 1 },
                                                        Actor = new { Field1 = 100, Field3 = 3 } } },
                            }));
                    peer.On(41, 1, TestPeer.Message(42, new { ConnectionNumber = 5 }, 12, "datagram"));
                    Assert.IsTrue(net.SendEnterRoom(0, true, RoomMode.Value2, 1, 2, 3));
                    UntilInTime(() => net.DatagramInUse, "the datagram binding");
                    net.LocalPlay = false;
                    Assert.AreEqual(3, warrior.actorId, "the room numbers the warrior");

                    int[] kinds = { 40, 90, 91 };
                    float[] levelOneHp = { 45f, 90f, 180f };
                    var mobs = new object[kinds.Length];
                    for (int i = 0; i < kinds.Length; i++)
                        mobs[i] = new { MobKind = kinds[i],
                                        ActorId = 80 + i,
                                        Position = Point(-2f + 2f * i, 8f),
                                        Heading = 180.0f,
                                        SpawnState = 1,
                                        AIParams = new { Param1 = 0.3f, Param2 = 0.7f, Param3 = 5.0f },
                                        StartValue = 1 };
                    peer.Send(11, new { Mobs = mobs }, 12);
                    UntilInTime(() => CharacterRegistry.Instance.GetCharacter(82) != null, "the spawn list");
                    var wave = new List<TolvarMobAIController>();
                    for (int i = 0; i < kinds.Length; i++)
                    {
                        var mob = CharacterRegistry.Instance.GetCharacter(80 + i).GetComponent<TolvarMobAIController>();
                        Assert.AreEqual(kinds[i], mob.raceId);
                        Assert.AreEqual(levelOneHp[i], mob.hp, "level 1 of the kind's table");
                        wave.Add(mob);
                    }
                    UntilInTime(() => wave.TrueForAll(m => m.AIState != MobAIState.Spawning), "the end of the spawns");
                    PlayerProbe.RunFrames(25, Frame);
                    foreach (TolvarMobAIController mob in wave)
                        Assert.AreEqual(MobAIState.Idle, mob.AIState, "no target but the server's");

                    for (int i = 0; i < kinds.Length; i++)
                        peer.Send(13,
                                  new { MobId = 80 + i, TargetId = 3, MobPos = Point(-2f + 2f * i, 7f),
                                        Heading = 180.0f, Speed = 3.0f },
                                  12);
                    UntilInTime(() => wave.TrueForAll(m => m.AIState == MobAIState.Chase &&
                                                           m.chaseTarget == warrior.transform),
                                "the chase");

                    float before = warrior.hp;
                    peer.Send(14,
                              new { MobId = 80, TargetId = 3, AttackId = 0, MobPos = Point(0f, -4.8f), Heading = 180.0f,
                                    Field6 = false, DelayMs = 200 },
                              12);
                    UntilInTime(() => wave[0].AIState == MobAIState.Attack, "the goblin's ordered swing");
                    peer.Send(4,
                              new { AttackerId = 80, AttackerPos = Point(0f, -4.8f), SkillId = 0, StepIndex = 0,
                                    HitIndex = 0,
                                    Targets = new[] { new { TargetId = 3, Damage = -20, HitPos = Point(0f, -6f),
                                                            PushPos = Point(0f, -6f), RemainHp = (int)before - 20 } } },
                              12);
                    UntilInTime(() => warrior.hp < before, "the server's blow on the warrior");
                    Assert.AreEqual(before - 20f, warrior.hp, "the server's hit points");

                    for (int i = 0; i < kinds.Length; i++)
                        peer.Send(4,
                                  new { AttackerId = 3, AttackerPos = Point(0f, -6f), SkillId = 0, StepIndex = 0,
                                        HitIndex = 0,
                                        Targets = new[] { new { TargetId = 80 + i, Damage = -(int)levelOneHp[i],
                                                                Killed = true, HitPos = Point(0f, -5f),
                                                                PushPos = Point(0f, -5f), RemainHp = 0 } } },
                                  12);
                    UntilInTime(() => wave.TrueForAll(m => m.state == ActorState.Dead), "the server's kills");
                    CollectionAssert.IsEmpty(peer.Complaints(), "the peer's header and payload checks");
                }
                finally
                {
                    net.Disconnect();
                    net.LocalPlay = true;
                }
            }
            PlayerProbe.TakeLog();
        }
    }
}
