using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.Battle.Tests
{
    [TestFixture]
    public class FloorResultTests : BattleScreenFixture
    {
        FloorResultPanel Panel()
        {
            var panel = Asleep<FloorResultPanel>("Floor result");
            panel.nextButton = MakeButton("Next", Vector3.zero);
            panel.exitButton = MakeButton("Exit", Vector3.zero);
            panel.rewardLabel = MakePrice("Reward");
            return panel;
        }

        [Test]
        public void TheFloorPaysItsRewardAndKeepsItsScoreAtOnce()
        {
            var cases = new[] {
                new { floor = 12, left = 65.4f, reward = 165u, score = 12065 },
                new { floor = 10, left = 0f, reward = 100u, score = 10000 },
                new { floor = 11, left = 1200f, reward = 1300u, score = 11999 },
            };
            foreach (var c in cases)
            {
                GameState.SetCurrency(50);
                uint thirdBefore = GameState.GetThirdCurrency();
                GameState.GetCurrentCharacter().BestRecordA = 0;
                GameState.GetCurrentCharacter().BestRecordB = 0;
                hud.floor = c.floor;
                hud.timeLeft = c.left;
                FloorResultPanel panel = Panel();
                panel.gameObject.active = true;
                Assert.IsTrue(Data.PlaySuspended, "floor " + c.floor);
                Assert.AreEqual(c.score, panel.score, "floor " + c.floor);
                Assert.AreEqual(c.reward, panel.rewardLabel.GetAmount(), "floor " + c.floor);
                Assert.AreEqual(50u + c.reward, GameState.GetCurrency(), "the reward is paid, floor " + c.floor);
                Assert.AreEqual(thirdBefore, GameState.GetThirdCurrency(), "no third currency, floor " + c.floor);
                Assert.AreEqual((uint)c.floor, GameState.GetCurrentCharacter().BestRecordA,
                                "best floor, floor " + c.floor);
                Assert.AreEqual((uint)c.score, GameState.GetCurrentCharacter().BestRecordB,
                                "best score, floor " + c.floor);
                Assert.IsFalse(panel.recordSent, "no server to send to");
                Object.Destroy(panel.gameObject);
                Run(0.02f);
            }
        }

        [Test]
        public void NextRaisesTheFloorOnceAndSignalsTheStageBeforeClosing()
        {
            hud.floor = 3;
            FloorResultPanel panel = Panel();
            panel.gameObject.active = true;
            panel.recordSent = true;
            panel.OnNextButton();
            Assert.AreEqual((int)UIButton.ButtonState.Inactive, panel.nextButton.CurrentState, "both buttons disabled");
            Assert.AreEqual((int)UIButton.ButtonState.Inactive, panel.exitButton.CurrentState);
            Assert.AreEqual(4, hud.floor);
            Assert.IsFalse(panel.gameObject.active);
            Assert.IsFalse(Data.PlaySuspended, "closing lets the player go on");
        }

        // The shared dialog as a prefab of the test's: far off, with its two buttons and message.
        GameObject DialogPrefab()
        {
            GameObject made = Keep(new GameObject("Dialog"));
            made.active = false;
            made.transform.position = new Vector3(5000, 0, 0);
            var dialog = (ModalDialogController)made.AddComponent(typeof(ModalDialogController));
            dialog.titleControl = MakeButton("Title", Vector3.zero);
            dialog.firstButton = MakeButton("First", Vector3.zero);
            dialog.secondButton = MakeButton("Second", Vector3.zero);
            dialog.messageText = MakeText("Message", made.transform);
            foreach (UIButton part in new[] { dialog.titleControl, dialog.firstButton, dialog.secondButton })
                part.transform.parent = made.transform;
            made.active = true;
            made.SetActiveRecursively(true);
            return made;
        }

        [Test]
        public void ConnectedThePanelSendsTheTowerRecordAtOnceAndGoesOnWithoutAsking()
        {
            var server = new System.Net.Sockets.TcpListener(System.Net.IPAddress.Loopback, 0);
            server.Start();
            var net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
            try
            {
                Assert.IsTrue(net.Connect("127.0.0.1", (ushort)((System.Net.IPEndPoint)server.LocalEndpoint).Port));
                // The connect comes on its own thread, when a loaded machine gets to it.
                var clock = System.Diagnostics.Stopwatch.StartNew();
                while (!net.Client.IsConnected() && clock.Elapsed.TotalSeconds < 60)
                    Run(0.02f);
                Assert.IsTrue(net.Client.IsConnected(), "connected to the test's peer");
                System.Net.Sockets.TcpClient peer = server.AcceptTcpClient();
                hud.floor = 12;
                hud.timeLeft = 65.4f;
                FloorResultPanel panel = Panel();
                panel.gameObject.active = true;
                Assert.IsTrue(panel.recordSent, "the record went with the panel's opening");
                var header = new byte[PacketHeader.Size];
                peer.ReceiveTimeout = 5000;
                int read = 0;
                while (read < header.Length)
                    read += peer.GetStream().Read(header, read, header.Length - read);
                Assert.AreEqual(77, PacketHeader.ReadUInt16(header, 4), "a tower record request");
                panel.OnNextButton();
                Assert.AreEqual(13, hud.floor, "on to the next floor");
                Assert.IsFalse(panel.gameObject.active, "without a retry");
                peer.Close();
            }
            finally
            {
                net.Disconnect();
                server.Stop();
            }
        }

        [Test]
        public void WithoutTheServerBothWaysOnOfferToRetryTheRecord()
        {
            GameObject kept = UIRootController.dialogPrefab;
            UIRootController.dialogPrefab = DialogPrefab();
            hud.floor = 5;
            FloorResultPanel panel = Panel();
            panel.gameObject.active = true;
            Assert.IsFalse(panel.recordSent);
            var cases = new[] { new { next = true, floor = 5 }, new { next = false, floor = 6 } };
            foreach (var c in cases)
            {
                if (c.next)
                    panel.OnNextButton();
                else
                    panel.OnExitButton();
                Run(0.04f);
                Assert.AreEqual(c.floor, hud.floor,
                                c.next ? "going on raises the floor only once the record is sent"
                                       : "leaving raises it first");
                ModalDialogController asked = null;
                foreach (Object found in Object.FindObjectsOfType(typeof(ModalDialogController)))
                    if (((ModalDialogController)found).gameObject != UIRootController.dialogPrefab)
                        asked = (ModalDialogController)found;
                Assert.IsNotNull(asked, "the retry dialog is up");
                Keep(asked.gameObject);
                Assert.AreEqual(c.next, asked.userData, "it remembers the way on");
                Assert.IsNotNull(asked.onFirstButton, "retry");
                Assert.IsNotNull(asked.onSecondButton, "give up");
                Object.Destroy(asked.gameObject);
                Run(0.02f);
            }
            Assert.AreEqual((int)UIButton.ButtonState.Inactive, panel.nextButton.CurrentState,
                            "the way on stays closed while the record is retried");
            Assert.IsTrue(panel.gameObject.active);
            UIRootController.dialogPrefab = kept;
        }

        [Test]
        public void TheGoalZoneStopsTheTimerAndOpensOnePanelAFloorUnlessThePlayerHasFallen()
        {
            FloorResultPanel prefab = Panel();
            FloorGoalZone.resultPanelPrefab = prefab.gameObject;
            var zone = stage.scene.Add<FloorGoalZone>("Goal");
            hud.StartTimer(120f, 60f);
            stage.player.state = ActorState.Dead;
            zone.SendMessage("OnTriggerEnter", stage.player.collider, SendMessageOptions.RequireReceiver);
            Assert.IsTrue(hud.paused, "the timer stops at once");
            Run(1.2f);
            Assert.AreEqual(0, Object.FindObjectsOfType(typeof(FloorResultPanel)).Length,
                            "a fallen player gets no panel");

            stage.player.state = ActorState.Idle;
            zone.SendMessage("OnTriggerEnter", stage.player.collider, SendMessageOptions.RequireReceiver);
            Run(0.5f);
            zone.SendMessage("OnTriggerEnter", stage.player.collider, SendMessageOptions.RequireReceiver);
            Run(0.6f);
            Assert.AreEqual(1, Object.FindObjectsOfType(typeof(FloorResultPanel)).Length,
                            "revived, the player ends the floor");
            Run(0.5f);
            zone.SendMessage("OnTriggerEnter", stage.player.collider, SendMessageOptions.RequireReceiver);
            Run(1.2f);
            Object[] panels = Object.FindObjectsOfType(typeof(FloorResultPanel));
            Assert.AreEqual(1, panels.Length,
                            "stepping back in, during the wait or after the panel, opens no second one");
            Assert.AreEqual(UIKitPlayer.UICamera.transform, ((FloorResultPanel)panels[0]).transform.parent,
                            "under the UI camera");
            Object.Destroy(((FloorResultPanel)panels[0]).gameObject);

            hud.floor++;
            zone.SendMessage("OnTriggerEnter", stage.player.collider, SendMessageOptions.RequireReceiver);
            Run(1.2f);
            panels = Object.FindObjectsOfType(typeof(FloorResultPanel));
            Assert.AreEqual(1, panels.Length, "the next floor's end opens its own");
            Object.Destroy(((FloorResultPanel)panels[0]).gameObject);
            FloorGoalZone.resultPanelPrefab = null;
        }

        [Test]
        public void TheFloorStartZoneRestartsTheTimerFromItsStart()
        {
            var zone = stage.scene.Add<FloorStartZone>("Start");
            zone.maxTime = 150;
            zone.startTime = 90;
            hud.StartTimer(120f, 10f);
            Run(0.3f);
            zone.SendMessage("OnTriggerEnter", stage.player.collider, SendMessageOptions.RequireReceiver);
            Assert.AreEqual(90f, hud.TimeLeft);
            hud.MonsterCount = 30;
            Assert.AreEqual(2f, hud.GetBonusPerKill(), 1e-5f, "(150 - 90) / 30");
        }

        // The floor's name and the battle's start are both told as the floor begins: one after
        // the other in the HUD's notices, never drawn on one spot at once.
        [Test]
        public void TheFloorsNameTakesItsTurnAmongTheHudsNotices()
        {
            IActorHud kept = ActorScene.Hud;
            ActorScene.Hud = new RootActorHud();
            try
            {
                var zone = stage.scene.Add<FloorStartZone>("Start");
                hud.floor = 3;
                root.QueueNotice("Fight!", 1f, false);
                zone.SendMessage("OnTriggerEnter", stage.player.collider, SendMessageOptions.RequireReceiver);
                Run(0.3f);
                Assert.AreEqual("Fight!", root.CurrentNotice);
                var banner = Object.FindObjectOfType(typeof(NoticeManager)) as NoticeManager;
                Assert.IsFalse(banner != null && banner.IsShowing, "no second notice shows beside the first");
                Run(1.5f);
                Assert.AreEqual(string.Format(StageScene.Text("tower_floor"), 3), root.CurrentNotice,
                                "the floor's name follows");
            }
            finally
            {
                ActorScene.Hud = kept;
            }
        }

        [Test]
        public void TheFloorZonesAnswerOnlyAPlayer()
        {
            FloorResultPanel prefab = Panel();
            FloorGoalZone.resultPanelPrefab = prefab.gameObject;
            var goal = stage.scene.Add<FloorGoalZone>("Goal");
            var start = stage.scene.Add<FloorStartZone>("Start");
            GameObject monster = stage.scene.Box("Monster", new Vector3(3f, 1f, 3f), Vector3.one, 13);
            hud.StartTimer(120f, 40f);
            Run(0.3f);
            float left = hud.TimeLeft;
            start.SendMessage("OnTriggerEnter", monster.collider, SendMessageOptions.RequireReceiver);
            goal.SendMessage("OnTriggerEnter", monster.collider, SendMessageOptions.RequireReceiver);
            Run(1.2f);
            Assert.IsFalse(hud.paused, "a monster stops no timer");
            Assert.Less(hud.TimeLeft, left, "nor restarts it");
            Assert.AreEqual(0, Object.FindObjectsOfType(typeof(FloorResultPanel)).Length, "nor ends the floor");
            FloorGoalZone.resultPanelPrefab = null;
        }

        [Test]
        public void ANoticeZoneFindsTheRootOnAChildOfTheUICamera()
        {
            Object.DestroyImmediate(root);
            GameObject child = Keep(new GameObject("UI Root"));
            child.transform.parent = UIKitPlayer.UICamera.transform;
            var packed = (UIRootController)child.AddComponent(typeof(UIRootController));
            NoticeZone.uiRoot = null;
            stage.scene.Add<NoticeZone>("Notice");
            Run(0.05f);
            Assert.AreSame(packed, NoticeZone.uiRoot, "a packed stage's root sits on a child of the camera");
            NoticeZone.uiRoot = null;
        }

        [Test]
        public void TheTriggerOffZoneSwitchesOffLiveTriggersAndEveryTriggerZone()
        {
            var live = stage.scene.Add<StageTrigger>("Live trigger");
            GameObject liveChild = Keep(new GameObject("Live child"));
            liveChild.transform.parent = live.transform;
            var lit = stage.scene.Add<TriggerZone>("Lit zone");
            GameObject yard = Keep(new GameObject("Unlit yard"));
            var unlit = stage.scene.Add<TriggerZone>("Unlit zone");
            unlit.transform.parent = yard.transform;
            yard.active = false;
            var zone = stage.scene.Add<EventTriggerOffZone>("Off");
            zone.SendMessage("OnTriggerEnter", stage.player.collider, SendMessageOptions.RequireReceiver);
            Assert.IsFalse(live.gameObject.active, "a live trigger");
            Assert.IsTrue(liveChild.active, "its object alone, not its children");
            Assert.IsFalse(lit.gameObject.active, "a lit zone");
            Assert.IsFalse(unlit.gameObject.active, "a zone not lit yet");
        }

        [Test]
        public void ANoticeZoneFillsAtMostThreeArguments()
        {
            Assert.AreEqual(NoticeZone.Format("{0}-{1}-{2}", new[] { "1", "2", "3" }),
                            NoticeZone.Format("{0}-{1}-{2}", new[] { "1", "2", "3", "4", "5" }));
            Assert.AreEqual("1-2-3", NoticeZone.Format("{0}-{1}-{2}", new[] { "1", "2", "3" }));
            Assert.AreEqual("{0}-{1}", NoticeZone.Format("{0}-{1}", new[] { "1" }),
                            "a text wanting more is shown as it is");
            Assert.AreEqual("a {0}", NoticeZone.Format("a {0}", new string[0]), "no arguments leave the text");
            Assert.AreEqual("a {0}", NoticeZone.Format("a {0}", null));
        }
    }

    [TestFixture]
    public class ModelPoolTests : BattleScreenFixture
    {
        [Test]
        public void APoolHandsOutItsLastReturnedFirstAndGrowsWhenEmpty()
        {
            GameObject prefab = Keep(new GameObject("Pooled model"));
            var pool = new PrefabPool(prefab.transform, 3, null, true);
            Assert.AreEqual(3, pool.FreeCount);
            Assert.AreEqual(0, pool.InUseCount);
            var made = new GameObject[3];
            pool.ForEach(
                o =>
                {
                    Keep(o);
                    Assert.IsFalse(o.active, "made inactive");
                },
                false);
            for (int i = 0; i < 3; i++)
                made[i] = pool.Spawn(new Vector3(i, 0, 0), Quaternion.identity);
            Assert.AreEqual(0, pool.FreeCount);
            Assert.IsTrue(made[0].active);
            Assert.AreEqual(new Vector3(0, 0, 0), made[0].transform.position);
            Assert.IsTrue(pool.Despawn(made[1]));
            Assert.IsFalse(pool.Despawn(made[1]), "a second return is refused");
            Assert.IsTrue(pool.Despawn(made[2]));
            Assert.AreSame(made[2], pool.Spawn(Vector3.zero, Quaternion.identity), "the last returned comes first");
            Assert.AreSame(made[1], pool.Spawn(Vector3.zero, Quaternion.identity));
            GameObject fourth = Keep(pool.Spawn(Vector3.zero, Quaternion.identity));
            CollectionAssert.DoesNotContain(made, fourth, "an empty pool makes a new one");
            Assert.AreEqual(4, pool.InUseCount);

            var other = new PrefabPool(prefab.transform, 1, null, true);
            other.ForEach(o => Keep(o), false);
            Assert.IsFalse(other.Despawn(fourth), "a stranger is refused");
            pool.DespawnAll();
            Assert.AreEqual(4, pool.FreeCount);
        }

        [Test]
        public void TheBuilderIsMadeWhereNoneIsAndWarmsTheStagesRaces()
        {
            Assert.IsNull(Object.FindObjectOfType(typeof(CharacterModelBuilder)));
            CharacterModelBuilder builder = CharacterModelBuilder.Instance;
            Assert.IsNotNull(builder);
            Keep(builder.gameObject);
            Assert.AreEqual("CharacterModelBuilder", builder.gameObject.name);
            Assert.AreSame(builder, CharacterModelBuilder.Instance);

            IStagePools pools = builder;
            Assert.IsFalse(pools.HasRace((int)eRaceID.R_Warrior));
            pools.PreloadRace((int)eRaceID.R_Warrior, 2);
            Assert.IsTrue(pools.HasRace((int)eRaceID.R_Warrior));
            PrefabPool pool = builder.FindRacePool(eRaceID.R_Warrior);
            pool.ForEach(o => Keep(o), false);
            Assert.AreEqual(2, pool.FreeCount);
            Assert.AreSame(pool, builder.GetRacePool(eRaceID.R_Warrior, 1), "the same pool again");
            Assert.AreEqual(2, pool.FreeCount, "free instances are reused, not added");
            Assert.IsNull(builder.GetItemPool((TolvarItemDef.ItemType)12345678, 2), "an unknown item type has no pool");
            Assert.IsFalse(pools.HasItem(12345678));
        }
    }

    [TestFixture]
    public class SpeedTintTests : BattleScreenFixture
    {
        [Test]
        public void TheTintFollowsTheWarriorAndHoldsWhileTheGameIsPaused()
        {
            GameObject shown = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            shown.active = false;
            var tint = (SpeedTintDriver)shown.AddComponent(typeof(SpeedTintDriver));
            tint.target = stage.player.transform;
            tint.slowValue = new Vector4(0.25f, 0, 0, 1);
            tint.fastValue = new Vector4(1, 1, 1, 1);
            shown.active = true;
            Run(0.2f);
            Assert.AreEqual(stage.player.motion.moveSpeed, tint.referenceSpeed, "the actor's own speed");
            Assert.AreEqual(0.25f, shown.renderer.material.GetVector(SpeedTintDriver.PropertyName).x, 1e-4f,
                            "standing still");
            for (int i = 0; i < 10; i++)
            {
                stage.player.transform.position += Vector3.forward * 0.1f;
                Run(0.02f);
            }
            Assert.AreEqual(1f, shown.renderer.material.GetVector(SpeedTintDriver.PropertyName).x, 1e-4f,
                            "moving at 5 units a second");
            Time.timeScale = 0f;
            for (int i = 0; i < 10; i++)
                Run(0.02f);
            Assert.AreEqual(1f, shown.renderer.material.GetVector(SpeedTintDriver.PropertyName).x, 1e-4f,
                            "held while paused");
        }

        [Test]
        public void TheTintBlendsByTheDistanceOfFiveFramesAgainstTheActorsSpeed()
        {
            var slow = new Vector4(0, 0, 0, 1);
            var fast = new Vector4(1, 1, 1, 1);
            var cases = new[] {
                new { distance = 0f, reference = 4f, tint = slow },
                new { distance = 0.02f * 4f / 5f, reference = 4f, tint = fast },
                new { distance = 0.02f * 4f / 10f, reference = 4f, tint = new Vector4(0.5f, 0.5f, 0.5f, 1f) },
                new { distance = 1f, reference = 0f, tint = slow },
            };
            foreach (var c in cases)
            {
                Vector4 tint = SpeedTintDriver.Blend(slow, fast, c.distance * 5f, 0.02f, c.reference);
                Assert.AreEqual(c.tint.x, tint.x, 1e-4f, c.distance + " over 5 frames against " + c.reference);
            }
        }
    }
}
