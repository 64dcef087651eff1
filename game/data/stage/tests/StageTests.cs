using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Ziruz.Testing;
using Morvask.Testing;
using Morvask.Tests.Monsters;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Stage
{
    // The battle UI as the stage drives it: notices, dialogs, the result and the countdown.
    public class RecordingStageUi : IStageUi
    {
        public readonly List<string> Notices = new List<string>();
        public readonly List<string> Dialogs = new List<string>();
        public Action Confirm, Cancel;
        public bool? Result;
        public int Successes;
        public string Countdown;
        public Transform root;

        public Transform Root
        {
            get {
                return root;
            }
        }
        public void PlaySuccess() { Successes++; }

        public float QueueNotice(string text, float seconds, bool noDuplicate)
        {
            Notices.Add(text);
            return seconds;
        }

        public void ShowOverlayDialog(string title, string message, string confirmCaption, Action confirm,
                                      string cancelCaption, Action cancel)
        {
            Dialogs.Add(title + "|" + message + "|" + confirmCaption + "|" + cancelCaption);
            Confirm = confirm;
            Cancel = cancel;
        }

        public void ShowResult(bool success) { Result = success; }
        public void ShowCountdown(string text) { Countdown = text; }
        public void HideCountdown() { Countdown = null; }
    }

    public class RecordingStageHud : IStageHud
    {
        public float? Limit, Start;
        public bool Stopped;
        public bool TimeIsUp { get; set; }
        public int FloorNumber { get; set; }
        public int TotalMonsters { get; set; }
        public int ClearedGroups { get; set; }
        public void StartBattleTimer(float limit, float warning)
        {
            Limit = limit;
            Start = warning;
        }
        public void StopBattleTimer() { Stopped = true; }
    }

    public class RecordingPools : IStagePools
    {
        public readonly Dictionary<uint, int> Items = new Dictionary<uint, int>();
        public readonly Dictionary<int, int> Races = new Dictionary<int, int>();
        public bool HasItem(uint itemType) { return Items.ContainsKey(itemType); }
        public void PreloadItem(uint itemType, int count) { Items[itemType] = count; }
        public bool HasRace(int race) { return Races.ContainsKey(race); }
        public void PreloadRace(int race, int count) { Races[race] = count; }
    }

    // The monsters' test stage with the warrior, a race of box monsters to spawn, and a stage
    // root whose variants the tests fill.
    public abstract class StageFixture
    {
        protected MonsterMaker maker;
        protected RecordingStageUi ui;
        protected RecordingStageHud hud;
        protected GameObject stageRoot;

        [SetUp]
        public void BuildTheStage()
        {
            maker = new MonsterMaker();
            maker.Build(true);
            TolvarMobAIController template = maker.Template("Goblin template");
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
            ui = new RecordingStageUi { root = maker.scene.Make("UI root").transform };
            hud = new RecordingStageHud();
            StageScene.FindUi = () => ui;
            StageScene.Hud = hud;
            stageRoot = maker.scene.Make(BattleSceneSetup.StageRootName);
            if (LanguageManager.Instance == null)
                maker.scene.Add<LanguageManager>("Language");
        }

        [TearDown]
        public void ClearTheStage()
        {
            StageScene.FindUi = StageUiRoot.FindUnderUiCamera;
            StageScene.Hud = null;
            StageScene.Pools = null;
            StageScene.AttachHud = null;
            maker.Clear();
        }

        protected GameDataManager Data
        {
            get {
                return GameDataManager.Instance;
            }
        }

        protected void Run(float seconds) { maker.scene.Run(seconds); }

        // A stage variant named for its stage, made inactive so its waves are in place before it wakes.
        protected StageWaveController Variant(string name)
        {
            GameObject variant = maker.scene.Make(name);
            variant.active = false;
            variant.transform.parent = stageRoot.transform;
            return (StageWaveController)variant.AddComponent(typeof(StageWaveController));
        }

        // A spawn point with its trigger and one spawner of `count` monsters under it.
        protected Component Point(string name, int count, bool selfStart)
        {
            GameObject point = maker.scene.Make(name);
            var trigger = (StageTrigger)point.AddComponent(typeof(StageTrigger));
            trigger.selfStart = selfStart;
            GameObject spot = maker.scene.Make(name + " spawner");
            spot.transform.parent = point.transform;
            var spawner = (MonsterSpawnPoint)spot.AddComponent(typeof(MonsterSpawnPoint));
            spawner.settings.race = MonsterMaker.Race;
            spawner.settings.count = count;
            spawner.settings.interval = 0.05f;
            spawner.settings.level = 1;
            return trigger;
        }

        protected static SpawnGroup Group(int mode, float delay, params Component[] points)
        {
            return new SpawnGroup { mode = mode, delay = delay, spawnPoints = points };
        }

        protected List<TolvarMobAIController> LivingMonsters()
        {
            var found = new List<TolvarMobAIController>();
            foreach (object value in CharacterRegistry.Instance.GetCharacters().Values)
            {
                var character = value as Transform;
                var mob = character == null ? null : character.GetComponent<TolvarMobAIController>();
                if (mob != null && !mob.IsDead())
                {
                    found.Add(mob);
                    maker.scene.Keep(mob.gameObject);
                }
            }
            return found;
        }

        // A blow of the warrior's that no monster survives.
        protected void Kill(TolvarMobAIController mob)
        {
            mob.ReceiveHit(maker.stage.player.transform, 0, 0, 0, 100000, new HitInfo(), false, false,
                           mob.transform.position, 0f);
        }
    }

    [TestFixture]
    public class StageWaveTests : StageFixture
    {
        [Test]
        public void AWaveRunsItsGroupsByDeathDelayAndSignalToTheStageResult()
        {
            Data.StageId = 101;
            Data.PlayMode = 0;
            StageWaveController stage = Variant("101");
            Component first = Point("First", 2, true), second = Point("Second", 1, true),
                      third = Point("Third", 0, false);
            var end = (StageEndHandler)stage.gameObject.AddComponent(typeof(StageEndHandler));
            stage.waves = new[] {
                new MonsterWave {
                    groups = new[] { Group(SpawnGroup.Cleared, 0f, first), Group(SpawnGroup.Delay, 0.5f, second),
                                     Group(SpawnGroup.Signal, 0f, third) },
                    endHandler = end,
                },
            };
            stage.gameObject.active = true;
            MonsterWave wave = stage.waves[0];

            // Step, then: current group, the spawn points lit, living monsters, wave done.
            var timeline = new[] {
                new { step = "the stage starts", act = (Action)(() => Run(0.3f)), group = 0, lit = "First", alive = 2,
                      done = false },
                new { step = "one of two dies",
                      act = (Action)(() =>
                                     {
                                         Kill(LivingMonsters()[0]);
                                         Run(0.1f);
                                     }),
                      group = 0, lit = "First", alive = 1, done = false },
                new { step = "the last dies",
                      act = (Action)(() =>
                                     {
                                         Kill(LivingMonsters()[0]);
                                         Run(0.1f);
                                     }),
                      group = 1, lit = "Second", alive = 1, done = false },
                new { step = "a signal before its group is refused",
                      act = (Action)(() => Assert.IsFalse(stage.SignalCurrentGroup())), group = 1, lit = "Second",
                      alive = 1, done = false },
                new { step = "the delay runs out", act = (Action)(() => Run(0.5f)), group = 2, lit = "Third", alive = 1,
                      done = false },
                new { step = "the signal ends the wave",
                      act = (Action)(() =>
                                     {
                                         Assert.IsTrue(stage.SignalCurrentGroup());
                                         Run(0.05f);
                                     }),
                      group = 3, lit = "", alive = 1, done = true },
            };
            foreach (var row in timeline)
            {
                row.act();
                Assert.AreEqual(row.group, wave.currentGroup, row.step + ": current group");
                string lit = string.Join(
                    ",", new[] { first, second, third }.Where(p => p.gameObject.active).Select(p => p.name).ToArray());
                Assert.AreEqual(row.lit, lit, row.step + ": spawn points lit");
                Assert.AreEqual(row.alive, LivingMonsters().Count, row.step + ": living monsters");
                Assert.AreEqual(row.done, wave.done, row.step + ": wave done");
            }
            Assert.IsTrue(end.finished && end.success, "the last step ends the stage as cleared");
            Assert.IsTrue(((StageTrigger)second).fired, "the second group's trigger started its spawner");
            Assert.IsFalse(((StageTrigger)third).fired, "a trigger that does not start itself waits");
        }

        [Test]
        public void AnEndTriggerEndsTheWaveWithoutItsLastStep()
        {
            Data.PlayMode = 0;
            StageWaveController stage = Variant("101");
            Component only = Point("Only", 0, false);
            var endTrigger = (StageTrigger)maker.scene.Make("End").AddComponent(typeof(StageTrigger));
            var end = (StageEndHandler)stage.gameObject.AddComponent(typeof(StageEndHandler));
            stage.waves = new[] { new MonsterWave { groups = new[] { Group(SpawnGroup.Signal, 0f, only) },
                                                    endTrigger = endTrigger, endHandler = end } };
            stage.gameObject.active = true;
            Run(0.1f);
            Assert.IsFalse(end.finished);
            endTrigger.Activate();
            Run(0.05f);
            Assert.IsTrue(stage.waves[0].done);
            Assert.IsTrue(end.finished);
            Assert.IsFalse(end.success, "an end trigger is no last step");
        }

        [Test]
        public void WaveKeysCycleWithoutEndAndTheTowerRaisesLevels()
        {
            Data.PlayMode = 0;
            StageWaveController stage = Variant("101");
            stage.useWaveKeys = true;
            Component[] points = { Point("A", 0, false), Point("B", 0, false), Point("C", 0, false) };
            stage.waves =
                points.Select(p => new MonsterWave { groups = new[] { Group(SpawnGroup.Delay, 0f, p) } }).ToArray();
            stage.gameObject.active = true;
            var keys = new List<int>();
            for (int i = 0; i < 5; i++)
            {
                Run(0.02f);
                keys.Add(stage.currentKey);
            }
            CollectionAssert.AreEqual(new[] { 1, 2, 0, 1, 2 }, keys, "a delay of 0 ends its group on the first tick");
            Assert.IsFalse(stage.waves.Any(w => w.done));

            // The tower's seventh floor over three waves: key 0 and two level steps more.
            stage.gameObject.active = false;
            var tower = Variant("101");
            Data.PlayMode = 1;
            hud.FloorNumber = 7;
            tower.useWaveKeys = true;
            tower.timeLimit = 120f;
            tower.timeWarning = 60f;
            Component[] floors = { Point("F1", 1, false), Point("F2", 0, false), Point("F3", 0, false) };
            tower.waves =
                floors.Select(p => new MonsterWave { groups = new[] { Group(SpawnGroup.Signal, 0f, p) } }).ToArray();
            tower.gameObject.active = true;
            Run(0.05f);
            Assert.AreEqual(0, tower.currentKey);
            MonsterSpawnPoint spawner = floors[0].GetComponentInChildren<MonsterSpawnPoint>();
            Assert.AreEqual(1 + 2 * 5, spawner.settings.level);
            Assert.AreEqual(1, hud.TotalMonsters);
            Assert.AreEqual(120f, hud.Limit, "the floor is timed from the start");
            Assert.AreEqual(60f, hud.Start);
        }

        [Test]
        public void FindingASpawnPointResetsTheGroupsOnTheWay()
        {
            StageWaveController stage = Variant("101");
            var a = (StageTrigger)Point("A", 0, false);
            var b = (StageTrigger)Point("B", 0, false);
            stage.waves = new[] { new MonsterWave { groups = new[] { Group(SpawnGroup.Signal, 0f, a),
                                                                     Group(SpawnGroup.Signal, 0f, b) } } };
            a.Activate();
            stage.waves[0].groups[0].signalled = true;
            Assert.AreSame(b, stage.FindSpawnPoint("B"));
            Assert.IsFalse(a.triggered || a.fired, "the first group's trigger is reset");
            Assert.IsFalse(stage.waves[0].groups[0].signalled);
            Assert.IsNull(stage.FindSpawnPoint("nowhere"));
        }

        [Test]
        public void AStageWithoutWavesEndsCleared()
        {
            StageWaveController stage = Variant("101");
            var end = (StageEndHandler)stage.gameObject.AddComponent(typeof(StageEndHandler));
            stage.gameObject.active = true;
            Run(0.05f);
            Assert.IsTrue(end.finished && end.success);
            PlayerProbe.TakeLog();
        }
    }

    [TestFixture]
    public class StageTriggerTests : StageFixture
    {
        StageTrigger Trigger(string name)
        {
            return (StageTrigger)maker.scene.Make(name).AddComponent(typeof(StageTrigger));
        }

        [Test]
        public void ATriggerFiresOnceAndOnlyAfterItsPrerequisite()
        {
            StageTrigger first = Trigger("First"), second = Trigger("Second");
            second.prerequisite = first;
            second.Activate();
            Assert.IsTrue(second.triggered);
            Assert.IsFalse(second.fired, "silent while the prerequisite is incomplete");
            first.Activate();
            Assert.IsTrue(first.fired);
            Assert.IsFalse(second.fired, "a prerequisite completing does not fire the plain trigger by itself");
            Assert.IsTrue(second.TryFire(), "it fires at its next attempt");
            Assert.IsFalse(second.TryFire(), "never twice");
            second.Reset();
            Assert.IsFalse(second.triggered || second.fired);
        }

        [Test]
        public void ThePresenceTriggerNeedsAPrerequisiteAndLivingMonsters()
        {
            var alone = (MonsterPresenceTrigger)maker.scene.Make("Alone").AddComponent(typeof(MonsterPresenceTrigger));
            var watching =
                (MonsterPresenceTrigger)maker.scene.Make("Watching").AddComponent(typeof(MonsterPresenceTrigger));
            StageTrigger start = Trigger("Start");
            watching.prerequisite = start;
            maker.Monster("Goblin", new Vector3(5f, 0f, 5f));
            Run(1f);
            Assert.IsFalse(alone.fired, "without a prerequisite it never fires by itself");
            Assert.IsFalse(watching.fired, "nor before its prerequisite completes");
            start.Activate();
            Run(0.6f);
            Assert.IsTrue(watching.fired);
            PlayerProbe.TakeLog();
        }

        [Test]
        public void TheDeathTriggerWatchesItsMonster()
        {
            PlayerProbe.RecordLog();
            TolvarMobAIController mob = maker.Monster("Boss", new Vector3(3f, 0f, 3f));
            var death = (MonsterDeathTrigger)maker.scene.Make("Boss death").AddComponent(typeof(MonsterDeathTrigger));
            death.watchedMonster = mob;
            Run(0.1f);
            Assert.IsFalse(death.fired);
            Kill(mob);
            Run(0.05f);
            Assert.IsTrue(death.fired);
            StringAssert.Contains(string.Format(MonsterDeathTrigger.FiredFormat, mob.name),
                                  string.Join("\n", PlayerProbe.TakeLog().ToArray()));
        }

        // A monster that carries its trigger and a spawn point: its fall wakes the spawn point, the
        // trigger its new monsters' attack gate.
        [Test]
        public void AMonstersOwnDeathTriggerWakesTheSpawnPointItCarries()
        {
            TolvarMobAIController mob = maker.Monster("Caller", new Vector3(3f, 0f, 3f));
            var death = (MonsterDeathTrigger)mob.gameObject.AddComponent(typeof(MonsterDeathTrigger));
            GameObject call = maker.scene.Make("Call");
            call.transform.parent = mob.transform;
            var spawner = (MonsterSpawnPoint)call.AddComponent(typeof(MonsterSpawnPoint));
            spawner.settings.race = MonsterMaker.Race;
            spawner.settings.count = 2;
            spawner.settings.interval = 0.05f;
            spawner.settings.level = 1;
            Run(0.1f);
            Assert.AreSame(mob, death.watchedMonster, "its own object's monster");
            Assert.AreEqual(0, LivingMonsters().Count(m => m != mob), "no call before the fall");
            Kill(mob);
            Run(0.3f);
            List<TolvarMobAIController> called = LivingMonsters();
            Assert.AreEqual(2, called.Count, "the call's monsters at the fall");
            Assert.IsTrue(called.All(m => ReferenceEquals(m.spawner, spawner) && ReferenceEquals(m.attackGate, death)),
                          "linked to the call, the trigger their gate");
            PlayerProbe.TakeLog();
        }

        [TestCase(75f, 10.4f, "1:04")]
        [TestCase(75f, 80f, "0:00")]
        [TestCase(600f, 0f, "10:00")]
        public void TheCountdownShowsMinutesAndSeconds(float duration, float elapsed, string clock)
        {
            StringAssert.EndsWith(" " + clock, CountdownTrigger.CountdownText(duration, elapsed));
        }

        [Test]
        public void ACountdownRunsOutAndFires()
        {
            var countdown = (CountdownTrigger)maker.scene.Make("Countdown").AddComponent(typeof(CountdownTrigger));
            countdown.duration = 0.5f;
            countdown.showCountdown = true;
            Run(0.2f);
            Assert.IsFalse(countdown.fired);
            StringAssert.EndsWith("0:00", ui.Countdown);
            Run(0.4f);
            Assert.IsTrue(countdown.expired && countdown.fired);
            countdown.HideCountdown();
            Assert.IsNull(ui.Countdown);
        }

        // A clip's event calls the deactivator by name, as a trigger's broadcast does with its transform.
        [TestCase(true, TestName = "a clip's event deactivates the listed objects")]
        [TestCase(false, TestName = "a broadcast with the trigger's transform deactivates the listed objects")]
        public void TheDeactivatorPutsItsObjectsAway(bool byClip)
        {
            GameObject holder = maker.scene.Make("Clock");
            var deactivator = (TriggerDeactivator)holder.AddComponent(typeof(TriggerDeactivator));
            GameObject lamp = maker.scene.Make("Lamp"), bulb = maker.scene.Make("Bulb"),
                       kept = maker.scene.Make("Kept");
            bulb.transform.parent = lamp.transform;
            deactivator.objects = new Component[] { lamp.transform };
            if (byClip)
            {
                var stop = new AnimationClip();
                stop.AddEvent(new AnimationEvent { time = 0.1f, functionName = "Deactivate" });
                var animation = (Animation)holder.AddComponent(typeof(Animation));
                animation.AddClip(stop, "Stop");
                animation.Play("Stop");
            }
            else
                holder.BroadcastMessage("Deactivate", holder.transform, SendMessageOptions.DontRequireReceiver);
            Run(0.3f);
            Assert.IsFalse(lamp.active || bulb.active, "the listed object with its children");
            Assert.IsTrue(kept.active, "an object not listed");
        }

        [Test]
        public void TheAttackerLimitsCountOneAboveTheLimitAndKeepTheInterval()
        {
            StageTrigger gate = Trigger("Gate");
            var plain = new MobAttack();
            gate.attackerLimits.plainLastTime = Time.time - 5f;
            var answers = new List<bool>();
            for (int i = 0; i < 5; i++)
            {
                answers.Add(gate.CanAcceptAttacker(plain));
                if (answers[i])
                    gate.RecordAttacker(plain);
                gate.attackerLimits.plainLastTime -= 1.5f;
            }
            CollectionAssert.AreEqual(new[] { true, true, true, true, false }, answers);
            gate.RecordAttacker(plain);
            Assert.IsFalse(gate.CanAcceptAttacker(plain), "one that just started holds the next back");
            gate.ReleaseAttacker(plain);
            gate.ReleaseAttacker(plain);
            gate.attackerLimits.plainLastTime -= 1.5f;
            Assert.IsTrue(gate.CanAcceptAttacker(plain));
            for (int i = 0; i < 10; i++)
                gate.ReleaseAttacker(plain);
            Assert.AreEqual(0, gate.attackerLimits.plainCount);
        }
    }

    [TestFixture]
    public class StageEndTests : StageFixture
    {
        const uint Weapon = 101010;
        ItemOption quest;

        [SetUp]
        public void AStageClearQuest()
        {
            quest = new ItemOption { OptionName = 0, Value = 10, QuestPending = true, QuestId = 1, QuestProgress = 0 };
            var item = new ItemInfo { ItemType = Weapon, Count = 1, Equipped = true };
            item.Options.Add(quest);
            GameState.GetCurrentCharacter().Items.Add(item);
            maker.scene.Make("Old panel").transform.parent = ui.root;
        }

        StageEndHandler Handler(int mode)
        {
            Data.PlayMode = mode;
            var handler = (StageEndHandler)maker.scene.Make("End").AddComponent(typeof(StageEndHandler));
            Run(0.02f);
            return handler;
        }

        PlayerCharacterController Player
        {
            get {
                return maker.stage.player;
            }
        }

        void RunCoarse(float seconds) { PlayerProbe.RunFrames(Mathf.CeilToInt(seconds / 0.1f), 0.1f); }

        [Test]
        public void AChallengeClearedCreditsTheQuestAndShowsTheResult()
        {
            StageEndHandler handler = Handler(3);
            handler.Finish(true, 0.5f);
            Assert.AreEqual(1u, quest.QuestProgress, "the save gains the stage-clear step");
            Assert.IsTrue(GameState.IsDirty());
            Assert.IsTrue(hud.Stopped);
            Assert.IsTrue(Player.runRecord.paused, "the run's record ends");
            Assert.IsFalse(Player.IsDead());
            Assert.AreEqual(1, ui.Successes);
            RunCoarse(0.7f);
            Assert.AreEqual(true, ui.Result);
            Assert.IsFalse(ui.root.GetChild(0).gameObject.active, "the battle UI is cleared first");

            handler.Finish(false, 0.1f);
            Assert.IsTrue(handler.success, "a second finish changes nothing");
        }

        [Test]
        public void AChallengeLostCountsDownAndOffersARetry()
        {
            StageEndHandler handler = Handler(3);
            handler.Finish(false, 5.0f);
            Assert.AreEqual(0u, quest.QuestProgress, "nothing is credited");
            Assert.IsTrue(Player.hp < 0.01f, "the character falls");
            RunCoarse(5.5f);
            Assert.AreEqual(3, ui.Notices.Count, string.Join(", ", ui.Notices.ToArray()));
            CollectionAssert.AreEqual(new[] { "3", "2", "1" },
                                      ui.Notices.Select(n => new string(n.Where(char.IsDigit).ToArray())).ToArray());
            Assert.AreEqual(1, ui.Dialogs.Count);
            Assert.IsNotNull(ui.Confirm);
            Assert.IsNotNull(ui.Cancel, "a retry dialog can also leave");
            Assert.IsNull(ui.Result);
        }

        [Test]
        public void AShortDelayLeavesOutTheCountdownAndTheTowerAlwaysFalls()
        {
            StageEndHandler lost = Handler(1);
            hud.FloorNumber = 4;
            lost.Finish(false, 2.0f);
            RunCoarse(2.5f);
            CollectionAssert.IsEmpty(ui.Notices);
            Assert.AreEqual(1, ui.Dialogs.Count);
            StringAssert.Contains("4", ui.Dialogs[0], "the floor reached");
            Assert.IsNull(ui.Cancel, "the tower's dialog only confirms");
        }

        [Test]
        public void ATowerFloorClearedStillFellsThePlayerButShowsSuccess()
        {
            StageEndHandler handler = Handler(1);
            handler.Finish(true, 0.2f);
            Assert.IsTrue(Player.hp < 0.01f);
            Assert.AreEqual(0u, quest.QuestProgress);
            RunCoarse(0.4f);
            Assert.AreEqual(true, ui.Result);
        }

        // A story stage won with a monster at the warrior's side, its yard's alarm on and its clock
        // counting: behind the result nothing strikes, polls or counts down any more.
        [Test]
        public void AWonStageStopsItsBattle()
        {
            StageEndHandler handler = Handler(0);
            Player.gameObject.layer = ActorController.CharacterLayer;
            TolvarMobAIController mob = maker.Monster("Goblin", Player.transform.position + new Vector3(0f, 0f, 1.2f));
            mob.transform.rotation = Quaternion.Euler(0f, 180f, 0f);
            Run(0.05f);
            mob.InitLevel(1);
            mob.settings.normalChance = 1f;
            mob.settings.specialChance = 0f;
            MobAIManager.Instance.AddTarget(Player.transform);
            StageTrigger start = (StageTrigger)maker.scene.Make("Start").AddComponent(typeof(StageTrigger));
            var alarm = (MonsterPresenceTrigger)maker.scene.Make("Alarm").AddComponent(typeof(MonsterPresenceTrigger));
            alarm.prerequisite = start;
            var clock = (CountdownTrigger)maker.scene.Make("Clock").AddComponent(typeof(CountdownTrigger));
            clock.prerequisite = alarm;
            clock.duration = 60f;
            start.Activate();
            PlayerProbe.RecordLog();
            float before = Player.hp;
            maker.RunUntil(() => Player.hp < before, 8f, "the goblin's blow before the end");
            Assert.AreSame(Player.transform, mob.chaseTarget);
            Assert.Greater(clock.elapsed, 0f, "the clock counts while the battle lasts");
            Player.hp = before = Player.maxHp;

            handler.Finish(true, 10.0f);
            float counted = clock.elapsed;
            PlayerProbe.TakeLog();
            RunCoarse(8f);
            Assert.AreEqual(before, Player.hp, "no blow behind the result");
            Assert.IsNull(mob.chaseTarget, "the goblin let go of the warrior");
            Assert.AreEqual(counted, clock.elapsed, "the clock stopped");
            string log = string.Join("\n", PlayerProbe.TakeLog().ToArray());
            StringAssert.DoesNotContain("Monsters found by", log, "the alarm no longer polls");
            // The check of a play's shot behind the result finds the battle stopped.
            WonStageCheck.Check("result");
            CollectionAssert.IsEmpty(PlayerProbe.TakeLog().Where(line => line.Contains("The shot result ")).ToArray());
        }

        [Test]
        public void OtherModesOnlyDecideTheResult()
        {
            StageEndHandler handler = Handler(0);
            handler.Finish(false, 2.0f);
            Assert.IsFalse(hud.Stopped);
            Assert.IsFalse(Player.IsDead() || Player.hp < 0.01f);
            RunCoarse(2.3f);
            Assert.AreEqual(false, ui.Result);
        }
    }

    // The UI root under the UI camera as the stage reaches it: found only under the manager's first
    // UI camera, its result panel shown, its notice queue and its timer label as the countdown.
    [TestFixture]
    public class StageUiRootTests : StageFixture
    {
        [Test]
        public void TheRootUnderTheUiCameraShowsTheResultAndTheCountdown()
        {
            var camera = maker.scene.Add<Camera>("UI camera");
            var manager = maker.scene.Add<UIManager>("UI manager");
            manager.cameraSlots[0].slotCamera = camera;
            Assert.IsNull(StageUiRoot.FindUnderUiCamera(), "a camera without a root");

            GameObject rootObject = maker.scene.Make("UI root");
            rootObject.transform.parent = camera.transform;
            var root = (UIRootController)rootObject.AddComponent(typeof(UIRootController));
            GameObject battleUi = maker.scene.Make("Battle UI");
            battleUi.transform.parent = rootObject.transform;
            var stageUi = (StageUiRoot)StageUiRoot.FindUnderUiCamera();
            Assert.IsNotNull(stageUi);
            Assert.AreSame(rootObject, stageUi.gameObject, "it joins the root's object, and goes with it");
            Assert.AreSame(stageUi, StageUiRoot.FindUnderUiCamera(), "and is joined once");
            Assert.AreSame(rootObject.transform, stageUi.Root);

            using (var log = new LogCapture())
            {
                stageUi.ShowResult(true);
                StringAssert.Contains(StageUiRoot.MissingResultError, log.Errors, "a root without a result panel");
            }
            GameObject panel = maker.scene.Make("Stage result");
            panel.transform.parent = rootObject.transform;
            maker.scene.Make("Result caption").transform.parent = panel.transform;
            panel.SetActiveRecursively(false);
            stageUi.resultPanel = panel;
            stageUi.ShowResult(true);
            Assert.IsTrue(panel.active);
            Assert.IsTrue(panel.transform.GetChild(0).gameObject.active, "the panel shows with its children");

            Assert.AreEqual(1.5f, stageUi.QueueNotice("first", 1.5f, false), "the root's notice queue answers");
            Assert.AreEqual(2.5f, stageUi.QueueNotice("second", 1.0f, false));
            Assert.AreEqual(0f, stageUi.QueueNotice("second", 1.0f, true), "a duplicate refused");

            GameObject labelObject = maker.scene.Make("Timer");
            labelObject.transform.parent = rootObject.transform;
            root.timerLabel = (SpriteText)labelObject.AddComponent(typeof(SpriteText));
            stageUi.ShowCountdown("0:09");
            Assert.IsTrue(labelObject.active);
            stageUi.HideCountdown();
            Assert.IsFalse(labelObject.active);

            StageScene.FindUi = StageUiRoot.FindUnderUiCamera;
            Assert.AreSame(stageUi, StageScene.LookUpUi());
            Object.DestroyImmediate(rootObject);
            Assert.IsNull(StageScene.Ui, "the stage lets go of a root gone with its scene");
        }
    }

    // The stage's result panel as the stage starts: it takes the screen of the resources unless it
    // holds one already; without one there, it says so and stays empty.
    [TestFixture]
    public class StageResultPanelTests : StageFixture
    {
        StageUiRoot Root(GameObject panel)
        {
            var stageUi = (StageUiRoot)maker.scene.Make("UI root").AddComponent(typeof(StageUiRoot));
            stageUi.resultPanel = panel;
            return stageUi;
        }

        [Test]
        public void APanelWithoutAScreenAmongTheResourcesSaysSoAndStaysEmpty()
        {
            Assert.IsNull(Resources.Load(StageResultScreen.PrefabPath),
                          "this player's resources hold no result screen");
            GameObject panel = maker.scene.Make("Stage result");
            panel.SetActiveRecursively(false);
            using (var log = new LogCapture())
            {
                Root(panel);
                Run(0.05f);
                StringAssert.Contains(StageUiRoot.MissingScreenError, log.Errors);
            }
            Assert.AreEqual(0, panel.transform.childCount);
        }

        [Test]
        public void APanelHoldingAScreenTakesNoOther()
        {
            GameObject panel = maker.scene.Make("Stage result");
            panel.AddComponent(typeof(StageResultScreen));
            using (var log = new LogCapture())
            {
                Root(panel);
                Run(0.05f);
                StringAssert.DoesNotContain(StageUiRoot.MissingScreenError, log.Errors, "no screen looked for");
            }
            Assert.AreEqual(0, panel.transform.childCount);
        }
    }

    [TestFixture]
    public class BattleSceneSetupTests : StageFixture
    {
        [Test]
        public void TheFirstVariantOfTheStageIsChosenAndTheOthersDeactivated()
        {
            Data.StageId = 102;
            StageWaveController a = Variant("101"), b = Variant("102"), c = Variant("102");
            foreach (StageWaveController v in new[] { a, b, c })
                v.gameObject.active = true;
            var setup = maker.scene.Add<BattleSceneSetup>("Set-up");
            Assert.AreSame(b, setup.activeStage);
            Assert.AreSame(setup, BattleSceneSetup.Instance);
            Assert.IsFalse(a.gameObject.active);
            Assert.IsTrue(b.gameObject.active);
            Assert.IsFalse(c.gameObject.active, "a second variant of the same number is left out");
            Assert.AreSame(b, setup.FindActiveStage());
            Assert.IsTrue(RenderSettings.fog);

            Data.StageId = 999;
            Assert.IsNull(setup.SelectStageVariant());
            Assert.IsFalse(b.gameObject.active, "no variant matches: all are off");
            PlayerProbe.TakeLog();
        }

        [Test]
        public void PoolsWarmWithGoldAndMonstersByQuality()
        {
            var pools = new RecordingPools();
            StageWaveController stage = Variant("101");
            stage.itemDropLists = new[] { new ItemDropList { itemTypes = new[] { 900003, 900006, 900004, 424242 } } };
            stage.waves =
                new[] { new MonsterWave { groups = new[] { Group(SpawnGroup.Cleared, 0f, Point("P", 2, true)) } } };
            var setup = maker.scene.Add<BattleSceneSetup>("Set-up");
            StageScene.Pools = pools;
            int level = QualityManager.Instance.Level;
            try
            {
                QualityManager.Instance.SetLevel(0);
                setup.PreloadStageObjects();
                setup.PreloadMonsters();
                CollectionAssert.AreEquivalent(new uint[] { 900001, 900002, 900003, 900004 }, pools.Items.Keys);
                Assert.AreEqual(2, pools.Items[900003]);
                CollectionAssert.IsEmpty(pools.Races, "no monsters ahead at the lowest quality");

                pools.Items.Clear();
                QualityManager.Instance.SetLevel(2);
                setup.PreloadWaveItems(stage.itemDropLists);
                Assert.AreEqual(4, pools.Items[900004]);
                setup.PreloadMonsters();
                Assert.AreEqual(1, pools.Races[MonsterMaker.Race]);
            }
            finally
            {
                QualityManager.Instance.SetLevel(level);
            }
            PlayerProbe.TakeLog();
        }

        [Test]
        public void ALocalBattlePlacesThePlayerAtTheSpawn()
        {
            Data.BattleEntryFlag = true;
            Data.PlayMode = 1;
            GameObject spawn = maker.scene.Make(BattleSceneSetup.PlayerSpawnName);
            spawn.transform.position = new Vector3(4f, 0f, -2f);
            MobAIManager.Instance.RemoveTarget(maker.stage.player.transform);
            maker.scene.Add<BattleSceneSetup>("Set-up");
            Run(0.02f);
            Assert.AreEqual(new Vector3(4f, 0f, -2f), maker.stage.player.transform.position);
            CollectionAssert.Contains(MobAIManager.Instance.targets, maker.stage.player.transform,
                                      "a player made before the battle becomes the monsters' target there");
            Data.BattleEntryFlag = false;
            PlayerProbe.TakeLog();
        }
    }

    [TestFixture]
    public class StageSceneryTests
    {
        readonly List<GameObject> made = new List<GameObject>();

        GameObject Make(string name)
        {
            var o = new GameObject(name);
            made.Add(o);
            return o;
        }

        [TearDown]
        public void CleanUp()
        {
            foreach (GameObject o in made)
                if (o != null)
                    Object.DestroyImmediate(o);
            made.Clear();
        }

        static void AreNear(Vector3 expected, Vector3 actual, string what)
        {
            Assert.Less((expected - actual).magnitude, 1e-4f, what + ": " + actual);
        }

        [Test]
        public void RenderSettingsGiveTheStageItsFogAndAmbientLight()
        {
            Make("Render settings").AddComponent(typeof(StageRenderSettings));
            PlayerProbe.RunFrames(1, 0.02f);
            Assert.AreEqual(new Color(129 / 255f, 43 / 255f, 43 / 255f, 1f), RenderSettings.fogColor);
            Assert.AreEqual(20f, RenderSettings.fogStartDistance);
            Assert.AreEqual(80f, RenderSettings.fogEndDistance);
            Assert.AreEqual(new Color(36 / 255f, 6 / 255f, 6 / 255f, 1f), RenderSettings.ambientLight);
        }

        [Test]
        public void TheSnapshotCameraLooksDownOnEveryTarget()
        {
            GameObject eye = Make("Snapshot eye");
            var camera = (Camera)eye.AddComponent(typeof(Camera));
            var snapshot = (TargetSnapshotCamera)Make("Snapshot").AddComponent(typeof(TargetSnapshotCamera));
            snapshot.snapshotCamera = camera;
            PlayerProbe.RunFrames(1, 0.02f);
            Assert.IsFalse(eye.active, "off after start");
            Assert.AreEqual(32, snapshot.snapshotTexture.width);

            GameObject red = Make("Red");
            red.transform.position = new Vector3(5f, 0f, -3f);
            snapshot.Capture(red);
            Assert.IsFalse(eye.active, "off after a capture");
            AreNear(new Vector3(5f, 10f, -3f), eye.transform.position, "above the target");
            AreNear(Vector3.down, eye.transform.forward, "looking straight down");

            GameObject other = Make("Other");
            other.transform.position = new Vector3(-1f, 2f, 0f);
            snapshot.Capture(other);
            AreNear(new Vector3(-1f, 12f, 0f), eye.transform.position, "a second target");
            Assert.IsNull(camera.targetTexture, "the texture is taken off after each capture");
        }

        [Test]
        public void AnAnchorFollowsItsTargetsTurnAndStaysWithoutOne()
        {
            GameObject target = Make("Target");
            target.transform.position = new Vector3(1f, 0f, 0f);
            target.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
            GameObject follower = Make("Follower");
            follower.transform.rotation = Quaternion.Euler(0f, 10f, 0f);
            var anchor = (AnchorToTarget)follower.AddComponent(typeof(AnchorToTarget));
            anchor.target = target.transform;
            anchor.offset = new Vector3(0f, 0f, 1f);
            PlayerProbe.RunFrames(1, 0.02f);
            AreNear(new Vector3(2f, 0f, 0f), follower.transform.position, "the offset turns with the target");
            Assert.AreEqual(10f, follower.transform.eulerAngles.y, 1e-3f, "its own rotation is left alone");

            Object.DestroyImmediate(target);
            PlayerProbe.RunFrames(1, 0.02f);
            AreNear(new Vector3(2f, 0f, 0f), follower.transform.position, "a destroyed target leaves it where it is");
        }
    }
}
