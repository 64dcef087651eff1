using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.Battle.Tests
{
    // The UI root's labels over actors and arrows to actors off screen, from prefabs of the kit's
    // texts, meters and sprites made here.
    [TestFixture]
    public class UIRootOverlayTests : BattleScreenFixture
    {
        Transform LabelPrefab(string name)
        {
            SpriteText text = MakeText(name, null);
            return text.transform;
        }

        ActorController Actor(string name, Vector3 position, int faction)
        {
            ActorController actor = stage.Dummy(position, 160f);
            actor.name = name;
            actor.faction = faction;
            return actor;
        }

        void Register(ActorController actor, int id)
        {
            actor.actorId = id;
            CharacterRegistry.Instance.Characters[id] = actor.transform;
        }

        [SetUp]
        public void WireTheRoot()
        {
            root.damageNumberPrefab = LabelPrefab("Damage number");
            root.popupLabelPrefab = LabelPrefab("Popup label");
            root.itemLabelPrefab = LabelPrefab("Item label");
            root.nameLabelPrefab = LabelPrefab("Name label");
            UIMeterBar meter = Keep(UIMeterBar.Create("HP bar", Vector3.zero));
            root.hpBarPrefab = meter.transform;
            root.criticalCaption = "Critical";
            root.zeroCaptionOther = "Guard";
            root.zeroCaptionPlayer = "Miss";
            root.zeroCaptionSpecial = "Immune";
            root.popupCaptionYellow = "Gold";
            root.sidePanel = Keep(new GameObject("Side panel")).transform;
            root.Initialize();
        }

        [TearDown]
        public void LetThePoolsGo()
        {
            var made = new List<Transform>();
            root.damageNumbers.ForEach(slot => made.Add(slot.label));
            root.hpBars.ForEach(slot => made.Add(slot.bar));
            root.itemLabels.ForEach(slot => made.Add(slot.label));
            root.nameLabels.ForEach(slot => made.Add(slot.label));
            made.AddRange(root.freePopupLabels);
            made.AddRange(root.busyPopupLabels);
            made.AddRange(root.enemyIndicators);
            made.AddRange(root.allyIndicators);
            foreach (Transform pooled in made)
                if (pooled != null)
                    Keep(pooled.gameObject);
        }

        [Test]
        public void NumbersOnOneTargetStackHalfAUnitDownAndASeventhGrowsThePool()
        {
            ActorController target = Actor("Goblin", new Vector3(0, 0, 5), UIRootController.MonsterKind);
            Assert.AreEqual(6, root.damageNumbers.Count, "made by the root's start");
            for (int i = 0; i < 3; i++)
                root.ShowDamageNumber(target.transform, 10 + i, Color.white, false, false, false);
            float first = root.damageNumbers[0].label.position.y;
            Assert.AreEqual(first - 0.5f, root.damageNumbers[1].label.position.y, 1e-4f);
            Assert.AreEqual(first - 1.0f, root.damageNumbers[2].label.position.y, 1e-4f);
            Assert.AreEqual(target.transform.position.y + 1.5f * 2f, first, 1e-3f,
                            "1.5 collider heights over a monster");
            Assert.IsNull(root.damageNumbers[0].label.parent, "a number on show stands in the world");

            Color fading = root.damageNumbers[0].label.renderer.material.color;
            fading.a = 0.5f;
            root.damageNumbers[0].label.renderer.material.color = fading;
            root.ShowDamageNumber(target.transform, 13, Color.white, false, false, false);
            Assert.AreEqual(first - 1.0f, root.damageNumbers[3].label.position.y, 1e-4f,
                            "a fading number no longer pushes down");

            ActorController other = Actor("Other goblin", new Vector3(3, 0, 5), UIRootController.MonsterKind);
            for (int i = 0; i < 3; i++)
                root.ShowDamageNumber(other.transform, 1, Color.white, false, false, false);
            Assert.AreEqual(12, root.damageNumbers.Count, "the seventh number grows the pool by six");
            Assert.AreSame(other.transform, root.damageNumbers[6].target);
            Assert.AreEqual("1", ((SpriteText)root.damageNumbers[6].label.GetComponent(typeof(SpriteText))).Text);
        }

        [Test]
        public void ZeroAndCriticalHitsShowTheirCaptions()
        {
            ActorController monster = Actor("Goblin", new Vector3(0, 0, 5), UIRootController.MonsterKind);
            var cases = new[] {
                new { target = (Component)monster, amount = 0, critical = false, second = false, special = false,
                      text = "Guard" },
                new { target = (Component)stage.player, amount = 0, critical = false, second = false, special = false,
                      text = "Miss" },
                new { target = (Component)stage.player, amount = 0, critical = false, second = true, special = false,
                      text = "Guard" },
                new { target = (Component)stage.player, amount = 0, critical = false, second = false, special = true,
                      text = "Immune" },
                new { target = (Component)monster, amount = 42, critical = true, second = false, special = false,
                      text = "Critical 42" },
            };
            for (int i = 0; i < cases.Length; i++)
            {
                var c = cases[i];
                root.ShowDamageNumber(c.target.transform, c.amount, new Color(1, 0, 0, 1), c.critical, c.second,
                                      c.special);
                Transform label = root.damageNumbers[i].label;
                Assert.AreEqual(c.text, ((SpriteText)label.GetComponent(typeof(SpriteText))).Text, "case " + i);
                Color shown = label.renderer.material.color;
                Assert.AreEqual(c.amount == 0 ? 128f / 255f : 0f, shown.g, 1e-3f, "the zero tint, case " + i);
            }
            float height = stage.player.collider.bounds.size.y;
            Assert.Greater(height, 0f);
            Assert.AreEqual(stage.player.transform.position.y + 3.0f * height, root.damageNumbers[1].label.position.y,
                            1e-3f, "three collider heights over the local player");
        }

        [Test]
        public void GainsWithoutTheMonsterOffsetCycleThroughThreeHeights()
        {
            ActorController target = Actor("Chest", new Vector3(0, 0, 5), 0);
            float[] lift = { 0.35f, 0.65f, 0.95f, 0.35f };
            var labels = new List<Transform>();
            foreach (float l in lift)
            {
                root.ShowPopupYellow(target.transform, 5);
                labels.Add(root.busyPopupLabels[root.busyPopupLabels.Count - 1]);
                root.ShowPopupWhite(target.transform, 1);
            }
            Run(0.15f);
            float over = target.transform.position.y + 2f * 1.2f;
            for (int i = 0; i < lift.Length; i++)
            {
                Assert.AreEqual(over + lift[i], labels[i].position.y, 1e-3f, "gain " + i);
                Assert.AreEqual("Gold 5", ((SpriteText)labels[i].GetComponent(typeof(SpriteText))).Text);
            }
            Assert.IsTrue(labels[0].gameObject.active, "shown after the delay");
            Run(1.4f);
            Assert.AreEqual(0, root.busyPopupLabels.Count, "all back at the end of their life");
            Assert.GreaterOrEqual(root.freePopupLabels.Count, 8, "the pool grew by threes for eight gains");
            Assert.IsFalse(labels[0].gameObject.active);
        }

        [Test]
        public void TheRootIsTheTeamBattlesRootWhileItLives()
        {
            Assert.AreSame(root, FlowLinks.BattleRoot, "a waking root is the battle's");
            Assert.AreSame(timerLabel, FlowLinks.BattleRoot.TimerLabel);
            GameObject first = Keep(new GameObject("Battle HUD group")),
                       second = Keep(new GameObject("Player HUD group"));
            root.hudGroups = new[] { first, second };
            CollectionAssert.AreEqual(new[] { first, second, null, null },
                                      new[] { 0, 1, 2, -1 }.Select(root.HudGroup).ToArray());

            ActorController victim = Actor("Rival", new Vector3(0, 0, 5), 0);
            root.ShowGainText(victim.transform, "[#40FF40]+12");
            Transform gain = root.busyPopupLabels[root.busyPopupLabels.Count - 1];
            Run(0.15f);
            Assert.AreEqual("[#40FF40]+12", ((SpriteText)gain.GetComponent(typeof(SpriteText))).Text,
                            "the points as the panel wrote them");
            Assert.IsTrue(gain.gameObject.active);
            Assert.Greater(gain.position.y, victim.transform.position.y, "over the victim");

            Object.DestroyImmediate(root);
            Assert.IsNull(FlowLinks.BattleRoot, "a root that goes takes the link with it");
        }

        // A member who leaves the room is taken off the stage without falling: its name must go with
        // it, not stay standing where it was last, while the names of those who stay go on following.
        [Test]
        public void ANameFollowsItsActorAndGoesWhenTheActorIsTakenAway()
        {
            ActorController leaver = Actor("Leaver", new Vector3(0, 0, 5), 1);
            ActorController stayer = Actor("Stayer", new Vector3(4, 0, 5), 1);
            leaver.actorId = 1002;
            leaver.displayName = "Tamsin";
            stayer.actorId = 1001;
            stayer.displayName = "Gwenna";
            root.AddNameLabel(leaver.transform, 0);
            root.AddNameLabel(stayer.transform, 0);
            Transform gone = root.nameLabels[0].label, kept = root.nameLabels[1].label;
            Assert.AreEqual("Name Label of actor 1002", gone.name);
            Assert.AreEqual("Tamsin", ((SpriteText)gone.GetComponent(typeof(SpriteText))).Text);
            leaver.transform.position = new Vector3(1, 0, 5);
            Run(0.1f);
            Assert.AreEqual(new Vector3(1, 0, 5) + Vector3.up*(1.5f * 2f), gone.position, "over its actor");

            Object.DestroyImmediate(leaver.gameObject);
            stayer.transform.position = new Vector3(3, 0, 5);
            Run(0.1f);
            Assert.IsTrue(gone == null, "the leaver's name went with it");
            Assert.AreEqual(1, root.nameLabels.Count);
            Assert.AreSame(kept, root.nameLabels[0].label);
            Assert.AreEqual(new Vector3(3, 0, 5) + Vector3.up*(1.5f * 2f), kept.position, "the stayer's follows on");
        }

        // A goblin of its id and HP before the camera, its bar shown.
        ActorController GoblinWithBar(int id, float hp)
        {
            ActorController goblin = Actor("Goblin", new Vector3(0, 0, 5), UIRootController.MonsterKind);
            goblin.actorId = id;
            goblin.hp = hp;
            root.ShowHpBar(goblin.transform);
            return goblin;
        }

        [Test]
        public void AnHpBarShowsTheRatioFollowsItsActorAndGoesFiveSecondsAfterTheLastHit()
        {
            ActorController target = GoblinWithBar(77, 40f);
            HpBarSlot slot = root.hpBars[root.hpBarIndexById[77]];
            Assert.AreEqual(0.06f + 0.91f * 0.25f, ((UIMeterBar)slot.bar.GetComponent(typeof(UIMeterBar))).Value,
                            1e-4f);
            target.transform.position = new Vector3(2, 0, 5);
            Run(4.0f);
            Assert.AreEqual(new Vector3(2, 0, 5) + Vector3.up*(1.25f * 2f), slot.bar.position);
            root.ShowHpBar(target.transform);
            Run(4.0f);
            Assert.IsTrue(slot.bar.gameObject.active, "refreshed within five seconds");
            Assert.AreEqual(1, root.hpBarIndexById.Count, "one bar for the actor");
            Run(1.2f);
            Assert.IsFalse(slot.bar.gameObject.active, "gone five seconds after the last refresh");
            Assert.IsFalse(root.hpBarIndexById.ContainsKey(77));
        }

        // A monster's death releases its bar, then the blow that killed it refreshes the gauge; a
        // monster may also lie dead with a little HP left. None of them keeps a bar.
        [Test]
        public void NoBarStandsOverADeadActor()
        {
            ActorController target = GoblinWithBar(79, 40f);
            HpBarSlot slot = root.hpBars[root.hpBarIndexById[79]];
            target.hp = 0f;
            root.ShowHpBar(target.transform);
            Assert.IsFalse(slot.bar.gameObject.active, "one on show at no HP goes at once");
            root.ShowHpBar(target.transform);
            Assert.IsFalse(root.hpBarIndexById.ContainsKey(79), "the killing blow's refresh shows none again");
            Assert.IsFalse(root.hpBars.Exists(shown => shown.bar.gameObject.active), "no bar at the empty fill");

            target.hp = 30f;
            root.ShowHpBar(target.transform);
            Assert.IsTrue(root.hpBarIndexById.ContainsKey(79));
            target.Die();
            target.hp = 0.5f;
            Run(0.05f);
            Assert.IsFalse(root.hpBarIndexById.ContainsKey(79), "a dead actor's bar goes with the next frame");
            root.ShowHpBar(target.transform);
            Assert.IsFalse(root.hpBarIndexById.ContainsKey(79), "and a dead actor gets none");
        }

        [Test]
        public void AnItemLabelFollowsItsItemThenFliesToThePicker()
        {
            GameObject item = Keep(new GameObject("Dropped sword"));
            item.transform.position = new Vector3(1, 0, 4);
            root.FlyItemLabel(item.transform, stage.player);
            Assert.AreEqual(0, root.itemLabels.Count, "no label, nothing flies");
            root.ShowItemLabel(item.transform, "Sword");
            Run(0.1f);
            ItemLabelSlot slot = root.itemLabels[0];
            Assert.AreEqual("Sword", ((SpriteText)slot.label.GetComponent(typeof(SpriteText))).Text);
            Assert.AreEqual(new Vector3(1, 2, 4), slot.label.position, "two units over the item");
            stage.player.transform.position = new Vector3(-3, 0, 0);
            root.FlyItemLabel(item.transform, stage.player);
            Run(0.1f);
            stage.player.transform.position = new Vector3(-6, 0, 0);
            Run(0.3f);
            Assert.IsFalse(slot.label.gameObject.active, "gone after its flight");
            Assert.AreEqual(-6f, slot.label.position.x, 0.7f, "it followed the moving picker");
        }

        // A pooled monster or item is switched off where it fell, not destroyed: its bar and label
        // must go with it and their slots come free.
        [Test]
        public void BarsAndItemLabelsLeaveWithTheirSwitchedOffTarget()
        {
            ActorController monster = Actor("Goblin", new Vector3(0, 0, 5), UIRootController.MonsterKind);
            monster.actorId = 78;
            monster.hp = 100f;
            GameObject item = Keep(new GameObject("Dropped potion"));
            root.ShowHpBar(monster.transform);
            root.ShowItemLabel(item.transform, "Potion");
            Run(0.1f);
            HpBarSlot bar = root.hpBars[root.hpBarIndexById[78]];
            ItemLabelSlot label = root.itemLabels[0];
            Assert.IsTrue(bar.bar.gameObject.active && label.label.gameObject.active, "both on show");
            monster.gameObject.active = false;
            item.active = false;
            Run(0.05f);
            Assert.IsFalse(bar.bar.gameObject.active, "the bar went with its monster");
            Assert.IsFalse(root.hpBarIndexById.ContainsKey(78));
            Assert.IsFalse(label.label.gameObject.active, "the label went with its item");
            Assert.IsNull(label.target);
            monster.gameObject.active = true;
            root.ShowHpBar(monster.transform);
            Assert.AreSame(bar, root.hpBars[root.hpBarIndexById[78]],
                           "the freed slot serves the monster back from its pool");
        }

        [Test]
        public void ArrowsStandAtTheEdgeTheActorIsBeyond()
        {
            var cases = new[] {
                new { v = new Vector3(1.5f, 0.5f, 5), angle = -90f, x = 464f, y = 0f },
                new { v = new Vector3(1.5f, -0.5f, 5), angle = -90f, x = 464f, y = -304f },
                new { v = new Vector3(-0.2f, 0.5f, 5), angle = 90f, x = -464f, y = 0f },
                new { v = new Vector3(0.5f, -0.3f, 5), angle = -180f, x = 0f, y = -304f },
                new { v = new Vector3(0.75f, 1.4f, 5), angle = 0f, x = 240f, y = 304f },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.angle, UIRootController.IndicatorAngle(c.v), "at " + c.v);
                Vector3 place = UIRootController.IndicatorPlace(c.v, 960, 640, 32, 32, 1);
                Assert.AreEqual(new Vector3(c.x, c.y, 2.5f), place, "at " + c.v);
            }
        }

        // Arrows along the right edge, 20 x 20 as drawn, on a 320 x 240 screen: each stands at the
        // nearest place along the edge where it meets neither a button nor an arrow before it, and
        // none is placed where the edge has no room left.
        [Test]
        public void AnArrowMovesAlongItsEdgeClearOfWhatIsTaken()
        {
            var screen = new Vector2(320, 240);
            var size = new Vector2(20, 20);
            var cases = new[] {
                new { taken = new Rect[0], y = 0f, placed = true, at = 0f },
                new { taken = new[] { new Rect(140, -10, 20, 20) }, y = 0f, placed = true, at = 20f },
                new { taken = new[] { new Rect(140, -10, 20, 20), new Rect(140, 10, 20, 20) }, y = 0f, placed = true,
                      at = -20f },
                new { taken = new[] { new Rect(120, 40, 40, 80) }, y = 110f, placed = true, at = 30f },
                new { taken = new[] { new Rect(100, -120, 60, 240) }, y = 0f, placed = false, at = 0f },
            };
            foreach (var c in cases)
            {
                var taken = new List<Rect>(c.taken);
                var place = new Vector3(150, c.y, 2);
                string what = c.taken.Length + " taken, from " + c.y;
                Assert.AreEqual(c.placed, UIRootController.ClearPlace(ref place, size, true, screen, taken), what);
                if (!c.placed)
                    continue;
                Assert.AreEqual(new Vector3(150, c.at, 2), place, what);
                Assert.AreEqual(c.taken.Length + 1, taken.Count, what + ": the arrow's place is taken");
            }
        }

        // A monster of the registry whose behaviour stands still in the state given.
        TolvarMobAIController Monster(string name, Vector3 position, int id, MobAIState state)
        {
            GameObject body = stage.scene.Box(name, position, new Vector3(1, 2, 1), 13);
            body.active = false;
            var monster = (TolvarMobAIController)body.AddComponent(typeof(TolvarMobAIController));
            monster.enabled = false;
            monster.faction = UIRootController.MonsterKind;
            monster.aiState = (int)state;
            body.active = true;
            Register(monster, id);
            return monster;
        }

        // The root's arrows to monsters, six made from the square button returned, as the game's
        // arrows are square.
        UIButton MakeEnemyArrows()
        {
            UIButton arrow = MakeButton("Enemy arrow", new Vector3(5000, 0, 0));
            arrow.Resize(20, 20);
            root.enemyIndicatorPrefab = arrow.transform;
            root.GrowIndicators(6, true);
            return arrow;
        }

        [Test]
        public void AwakeMonstersOffScreenGetArrowsAndTheirPoolGrows()
        {
            MakeEnemyArrows();
            var made = new List<TolvarMobAIController>();
            for (int i = 0; i < 7; i++)
                made.Add(Monster("Goblin " + i, new Vector3(300 + 10 * i, 1, 0), 300 + i, MobAIState.Chase));
            made.Add(Monster("Sleeping goblin", new Vector3(-300, 1, 0), 310, MobAIState.Spawning));
            TolvarMobAIController fallen = Monster("Fallen goblin", new Vector3(-320, 1, 0), 311, MobAIState.Chase);
            fallen.state = ActorState.Dead;
            made.Add(fallen);
            Run(0.04f);
            Assert.AreEqual(12, root.enemyIndicators.Count, "a seventh arrow grows the pool by six");
            List<Transform> shown = root.enemyIndicators.FindAll(a => a.gameObject.active);
            Assert.AreEqual(7, shown.Count, "no arrow for a monster still spawning or fallen");
            foreach (Transform shownArrow in shown)
            {
                Assert.AreEqual(shown[0].localRotation, shownArrow.localRotation, "all at one edge");
                Assert.AreEqual(90f, Mathf.Abs(Mathf.DeltaAngle(0f, shownArrow.localEulerAngles.z)), 0.01f,
                                "a side edge");
            }
            Assert.Less(shown[0].localPosition.z, shown[6].localPosition.z, "the later arrows lie behind");
            foreach (TolvarMobAIController monster in made)
                CharacterRegistry.Instance.Characters.Remove(monster.actorId);
            Run(0.04f);
            Assert.AreEqual(0, root.enemyIndicators.FindAll(a => a.gameObject.active).Count, "none left to point at");
        }

        // Monsters one way off the screen, behind a potion button where their arrows would stand:
        // their arrows stand apart along the edge and clear of the button, not over each other.
        [Test]
        public void ArrowsOneWayStandApartAndClearOfTheButtons()
        {
            MakeEnemyArrows();
            var made = new List<TolvarMobAIController>();
            made.Add(Monster("First goblin", new Vector3(300, 1, 0), 330, MobAIState.Chase));
            Run(0.04f);
            Transform first = root.enemyIndicators.Find(a => a.gameObject.active);
            Assert.IsNotNull(first);
            UIButton potion = MakeButton("Potion", first.position + new Vector3(0, 0, -1));
            for (int i = 1; i < 4; i++)
                made.Add(Monster("Goblin " + i, new Vector3(300 + 10 * i, 1, 0), 330 + i, MobAIState.Chase));
            Run(0.6f);
            List<Bounds> drawn =
                root.enemyIndicators.FindAll(a => a.gameObject.active).Select(a => a.renderer.bounds).ToList();
            var faults = new List<string>();
            Bounds button = potion.renderer.bounds;
            for (int i = 0; i < drawn.Count; i++)
            {
                if (Meet(drawn[i], button))
                    faults.Add("arrow " + i + " at " + drawn[i].center + " over the potion at " + button.center);
                for (int j = i + 1; j < drawn.Count; j++)
                    if (Meet(drawn[i], drawn[j]))
                        faults.Add("arrows " + i + " and " + j + " over each other at " + drawn[i].center);
            }
            foreach (TolvarMobAIController monster in made)
                CharacterRegistry.Instance.Characters.Remove(monster.actorId);
            Assert.AreEqual(4, drawn.Count, "an arrow for each monster");
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // Two boxes sharing more than a pixel each way, as a person sees them drawn over each other.
        static bool Meet(Bounds a, Bounds b)
        {
            return a.min.x + 1f < b.max.x && b.min.x + 1f < a.max.x && a.min.y + 1f < b.max.y && b.min.y + 1f < a.max.y;
        }

        [Test]
        public void AnArrowStandsInsideTheUICamerasViewWhateverItsUnits()
        {
            UIButton arrow = MakeEnemyArrows();
            TolvarMobAIController monster = Monster("Far goblin", new Vector3(300, 1, 0), 320, MobAIState.Chase);
            Camera view = UIKitPlayer.UICamera;
            float pixels = view.orthographicSize;
            // A camera as high as the screen has a unit a pixel; the game's HUD camera is lower.
            try
            {
                foreach (float height in new[] { pixels, pixels / 2f, pixels / 3f })
                {
                    view.orthographicSize = height;
                    Run(0.04f);
                    Transform shown = root.enemyIndicators.Find(a => a.gameObject.active);
                    Assert.IsNotNull(shown, "camera height " + height);
                    Vector3 at = view.WorldToViewportPoint(shown.position);
                    float fromSide = Mathf.Min(at.x, 1f - at.x) * 2f * height * view.aspect;
                    Assert.AreEqual(arrow.width / 2f, fromSide, 0.5f, "against a side edge, camera height " + height);
                    Assert.That(at.y, Is.GreaterThan(0f).And.LessThan(1f), "inside the view, camera height " + height);
                }
            }
            finally
            {
                view.orthographicSize = pixels;
                CharacterRegistry.Instance.Characters.Remove(monster.actorId);
            }
        }

        // In the tower the floor's goal, off the screen, has an arrow at the edge it lies beyond;
        // on the screen, hidden, or in another mode, none.
        [Test]
        public void TheTowerFloorsGoalOffScreenGetsAnArrow()
        {
            UIButton arrow = MakeButton("Goal arrow", new Vector3(5000, 0, 0));
            root.allyIndicatorPrefab = arrow.transform;
            root.GrowIndicators(3, false);
            GameObject goal = Keep(new GameObject("Floor Goal"));
            goal.AddComponent(typeof(FloorGoalZone));
            var cases = new[] { new { mode = 1, at = new Vector3(-400, 0, 0), shown = true, arrow = true },
                                new { mode = 1, at = new Vector3(400, 0, 0), shown = true, arrow = true },
                                new { mode = 1, at = stage.player.transform.position, shown = true, arrow = false },
                                new { mode = 1, at = new Vector3(-400, 0, 0), shown = false, arrow = false },
                                new { mode = 0, at = new Vector3(-400, 0, 0), shown = true, arrow = false } };
            var sides = new List<float>();
            foreach (var c in cases)
            {
                Data.PlayMode = c.mode;
                goal.transform.position = c.at;
                goal.active = c.shown;
                Run(0.04f);
                string what = "mode " + c.mode + ", at " + c.at + ", shown " + c.shown;
                List<Transform> lit = root.allyIndicators.FindAll(a => a.gameObject.active);
                Assert.AreEqual(c.arrow ? 1 : 0, lit.Count, what);
                if (!c.arrow)
                    continue;
                float angle = Mathf.DeltaAngle(0f, lit[0].localEulerAngles.z);
                Assert.AreEqual(90f, Mathf.Abs(angle), 0.01f, "at a side edge, " + what);
                sides.Add(angle);
            }
            Assert.AreEqual(180f, Mathf.Abs(sides[0] - sides[1]), 0.01f,
                            "a goal on either side points to its own edge");
        }

        [Test]
        public void AlliesOffScreenGetArrowsThatBlinkRedWhileTheyAreHit()
        {
            UIButton arrow = MakeButton("Ally arrow", new Vector3(5000, 0, 0));
            root.allyIndicatorPrefab = arrow.transform;
            root.allyIndicatorColor = Color.white;
            root.GrowIndicators(3, false);
            Data.PlayMode = 2;
            int faction = stage.player.faction;
            var allies = new List<ActorController>();
            for (int i = 0; i < 4; i++)
            {
                ActorController ally = Actor("Ally " + i, new Vector3(-400 - 50 * i, 0, 0), faction);
                Register(ally, 100 + i);
                allies.Add(ally);
            }
            ActorController fallen = Actor("Fallen ally", new Vector3(400, 0, 0), faction);
            Register(fallen, 200);
            fallen.state = ActorState.Dead;
            Run(0.1f);
            int shown = root.allyIndicators.FindAll(a => a.gameObject.active).Count;
            Assert.AreEqual(3, shown, "three allies at most are marked, and no fallen one");
            Assert.AreEqual(3, root.allyIndicators.Count, "the ally pool is not grown");

            allies.ForEach(ally => ally.state = ActorState.HitLight);
            var seen = new HashSet<Color>();
            for (int i = 0; i < 60; i++)
            {
                Run(0.02f);
                foreach (Transform marker in root.allyIndicators)
                    seen.Add(((SpriteRoot)marker.GetComponent(typeof(SpriteRoot))).Tint);
            }
            CollectionAssert.AreEquivalent(new[] { Color.white, Color.red }, seen,
                                           "blinks between red and its own colour");
            allies.ForEach(ally => ally.state = ActorState.Idle);
            Run(0.04f);
            foreach (Transform marker in root.allyIndicators)
                Assert.AreEqual(Color.white, ((SpriteRoot)marker.GetComponent(typeof(SpriteRoot))).Tint,
                                "back at once when the hit ends");
            foreach (ActorController ally in allies)
                CharacterRegistry.Instance.Characters.Remove(ally.actorId);
            CharacterRegistry.Instance.Characters.Remove(200);
        }
    }
}
