using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.SpriteKit.Tests
{
    // Transitions on the simulated clock (50 frames a second): their animations start through the
    // pump, the start and end delegates run once, and End, FinishAll and Pause act on all of them.
    [TestFixture]
    public class KitTransitionTests : KitFixture
    {
        readonly List<string> calls = new List<string>();

        KitTransition MakeTransition(GameObject subject)
        {
            var transition = new KitTransition("Slide in");
            transition.MainSubject = subject;
            transition.AddStartDelegate(t => calls.Add("start"));
            transition.AddEndDelegate(t => calls.Add("end"));
            calls.Clear();
            return transition;
        }

        static KitAnimationSettings Add(KitTransition transition, KitAnimation.ANIM_TYPE type,
                                        KitAnimation.ANIM_MODE mode, Vector3 value, float duration)
        {
            KitAnimationSettings settings = transition.AddAnimation(type);
            settings.mode = mode;
            settings.vec = value;
            settings.duration = duration;
            return settings;
        }

        [Test]
        public void ATransitionEndsOnceWhenItsLastTimedAnimationEnds()
        {
            GameObject panel = Make("Panel", Vector3.zero);
            KitTransition transition = MakeTransition(panel);
            Add(transition, KitAnimation.ANIM_TYPE.Translate, KitAnimation.ANIM_MODE.To, new Vector3(0, 50, 0), 0.3f);
            Add(transition, KitAnimation.ANIM_TYPE.Scale, KitAnimation.ANIM_MODE.By, new Vector3(2, 2, 1), 0.1f);
            transition.Start();
            CollectionAssert.AreEqual(new[] { "start" }, calls);
            Assert.IsTrue(transition.IsRunning());
            SpriteKitPlayer.Run(10);
            Assert.AreEqual(new Vector3(2, 2, 1), panel.transform.localScale, "the short one is done");
            CollectionAssert.AreEqual(new[] { "start" }, calls, "the long one still runs");
            SpriteKitPlayer.Run(15);
            Assert.AreEqual(new Vector3(0, 50, 0), panel.transform.localPosition);
            CollectionAssert.AreEqual(new[] { "start", "end" }, calls);
            Assert.IsFalse(transition.HasRunningAnimations());

            // Started again from the end state: the nodes are reused, nothing is left running.
            transition.Start();
            SpriteKitPlayer.Run(20);
            CollectionAssert.AreEqual(new[] { "start", "end", "start", "end" }, calls);
            Assert.AreEqual(new Vector3(4, 4, 1), panel.transform.localScale);
        }

        [Test]
        public void EndStopsEverythingWithOneEndCallAndAppliesOffsetsWhole()
        {
            GameObject panel = Make("Panel", Vector3.zero);
            KitTransition transition = MakeTransition(panel);
            Add(transition, KitAnimation.ANIM_TYPE.Translate, KitAnimation.ANIM_MODE.To, new Vector3(100, 0, 0), 1);
            Add(transition, KitAnimation.ANIM_TYPE.Scale, KitAnimation.ANIM_MODE.By, new Vector3(3, 3, 3), 1);
            transition.Start();
            SpriteKitPlayer.Run(10);
            int pooled = KitAnimationPump.Instance.AnimationCount;
            transition.End();
            CollectionAssert.AreEqual(new[] { "start", "end" }, calls, "once for all of them");
            Assert.AreEqual(pooled - 2, KitAnimationPump.Instance.AnimationCount);
            Assert.AreEqual(new Vector3(3, 3, 3), panel.transform.localScale, "mode By ends whole");
            float x = panel.transform.localPosition.x;
            Assert.That(x > 5 && x < 95, "mode To stays where it was: " + x);
            SpriteKitPlayer.Run(60);
            Assert.AreEqual(x, panel.transform.localPosition.x, "nothing runs on");

            transition.Start();
            SpriteKitPlayer.Run(5);
            transition.FinishAll();
            Assert.AreEqual(new Vector3(100, 0, 0), panel.transform.localPosition, "FinishAll jumps to the end");
            CollectionAssert.AreEqual(new[] { "start", "end", "start", "end" }, calls);
        }

        [Test]
        public void EndlessAnimationsNeverHoldTheEndBack()
        {
            GameObject panel = Make("Panel", Vector3.zero);
            KitTransition endless = MakeTransition(panel);
            Add(endless, KitAnimation.ANIM_TYPE.Translate, KitAnimation.ANIM_MODE.To, new Vector3(0, 10, 0), -0.2f);
            endless.Start();
            SpriteKitPlayer.Run(30);
            CollectionAssert.AreEqual(new[] { "start" }, calls, "no end while only endless ones run");
            Assert.IsTrue(endless.HasRunningAnimations());
            Assert.IsFalse(endless.IsRunning());
            endless.End();
            CollectionAssert.AreEqual(new[] { "start", "end" }, calls);

            KitTransition mixed = MakeTransition(panel);
            Add(mixed, KitAnimation.ANIM_TYPE.Translate, KitAnimation.ANIM_MODE.To, new Vector3(0, 10, 0), -0.2f);
            Add(mixed, KitAnimation.ANIM_TYPE.Scale, KitAnimation.ANIM_MODE.To, new Vector3(2, 2, 2), 0.1f);
            mixed.Start();
            SpriteKitPlayer.Run(10);
            CollectionAssert.AreEqual(new[] { "start", "end" }, calls, "the last timed one ends it");
            Assert.IsTrue(mixed.HasRunningAnimations(), "the endless one runs on");
            mixed.End();
            CollectionAssert.AreEqual(new[] { "start", "end", "end" }, calls, "and the final End sees it again");
        }

        [Test]
        public void PausedTransitionsHoldStill()
        {
            GameObject panel = Make("Panel", Vector3.zero);
            KitTransition transition = MakeTransition(panel);
            Add(transition, KitAnimation.ANIM_TYPE.Translate, KitAnimation.ANIM_MODE.To, new Vector3(100, 0, 0), 0.5f);
            transition.Start();
            SpriteKitPlayer.Run(5);
            transition.Pause();
            float x = panel.transform.localPosition.x;
            SpriteKitPlayer.Run(50);
            Assert.AreEqual(x, panel.transform.localPosition.x);
            transition.Unpause();
            SpriteKitPlayer.Run(30);
            Assert.AreEqual(100, panel.transform.localPosition.x);
            CollectionAssert.AreEqual(new[] { "start", "end" }, calls);
        }

        [Test]
        public void WhatCannotStartLeavesNothingBehind()
        {
            KitTransition lonely = MakeTransition(null);
            Add(lonely, KitAnimation.ANIM_TYPE.Translate, KitAnimation.ANIM_MODE.To, Vector3.one, 1);
            lonely.Start();
            Assert.AreEqual(0, calls.Count, "no subject: nothing, not even the delegates");

            GameObject plain = Make("No positioner", Vector3.zero);
            KitTransition refused = MakeTransition(plain);
            Add(refused, KitAnimation.ANIM_TYPE.TranslateScreen, KitAnimation.ANIM_MODE.To, Vector3.one, 1);
            int count = KitAnimationPump.Instance.AnimationCount;
            refused.Start();
            Assert.AreEqual(count, KitAnimationPump.Instance.AnimationCount);
            Assert.IsFalse(refused.HasRunningAnimations());
            CollectionAssert.AreEqual(new[] { "start", "end" }, calls, "nothing started, so it ends at once");
            Assert.AreEqual(1, SpriteKitPlayer.TakeErrors().Count, "the kind's own error");
        }

        // Kinds and settings of unequal length start the pairs they have, either way round; removing
        // at an index the transition lacks changes nothing.
        [Test]
        public void UnequalListsStartTheirPairsAndBadRemovalsChangeNothing()
        {
            GameObject subject = Make("Moved", Vector3.zero);
            foreach (int kinds in new[] { 3, 1 })
            {
                KitTransition transition = MakeTransition(subject);
                Add(transition, KitAnimation.ANIM_TYPE.Translate, KitAnimation.ANIM_MODE.To, new Vector3(4, 0, 0),
                    0.2f);
                Add(transition, KitAnimation.ANIM_TYPE.Scale, KitAnimation.ANIM_MODE.To, new Vector3(2, 2, 2), 0.2f);
                var types = new KitAnimation.ANIM_TYPE[kinds];
                for (int i = 0; i < kinds; ++i)
                    types[i] = i == 1 ? KitAnimation.ANIM_TYPE.Scale : KitAnimation.ANIM_TYPE.Translate;
                transition.animationTypes = types;
                int count = KitAnimationPump.Instance.AnimationCount;
                transition.Start();
                Assert.AreEqual(count + System.Math.Min(kinds, 2), KitAnimationPump.Instance.AnimationCount,
                                kinds + " kinds");
                transition.End();
                foreach (int bad in new[] { -1, kinds })
                {
                    transition.RemoveAnimation(bad);
                    Assert.AreEqual(kinds, transition.animationTypes.Length, "removing at " + bad);
                    Assert.AreEqual(2, transition.animationSettings.Length, "removing at " + bad);
                }
            }
            Assert.IsEmpty(SpriteKitPlayer.TakeErrors());
        }

        [Test]
        public void EditingAndCopyingKeepEditedTransitions()
        {
            var transition = new KitTransition("Normal");
            int index = transition.AddAnimation();
            Assert.AreEqual(0, index);
            Assert.IsTrue(transition.edited);
            KitAnimationSettings fresh = transition.animationSettings[0];
            Assert.AreEqual(KitAnimation.ANIM_TYPE.Translate, transition.animationTypes[0]);
            Assert.AreEqual(KitAnimation.ANIM_MODE.To, fresh.mode);
            Assert.AreEqual(Color.white, fresh.color);
            Assert.AreEqual(Color.white, fresh.color2);
            Assert.AreEqual(Vector3.zero, fresh.vec);
            Assert.AreEqual("", fresh.clipName);
            Assert.AreSame(transition, fresh.Owner);
            transition.SetAnimationType(5, KitAnimation.ANIM_TYPE.Scale);
            transition.AddAnimation(KitAnimation.ANIM_TYPE.FadeSprite).duration = 0.4f;
            CollectionAssert.AreEqual(new[] { "0 - Translate", "1 - FadeSprite" }, transition.GetAnimationLabels());
            transition.RemoveAnimation(0);
            Assert.AreEqual(1, transition.animationTypes.Length);
            Assert.AreEqual(0.4f, transition.animationSettings[0].duration);

            var over = new KitTransition("Over");
            var active = new KitTransition("Active");
            active.AddAnimation(KitAnimation.ANIM_TYPE.Scale);
            var empty = new KitTransition("Disabled");
            var group = new KitTransitionList(new[] { transition, over, active, empty });
            group.CopyToOthers(3);
            Assert.AreEqual(0, over.animationTypes.Length, "an empty source copies nothing");
            group.CopyToOthers(0);
            CollectionAssert.AreEqual(new[] { KitAnimation.ANIM_TYPE.FadeSprite }, over.animationTypes);
            Assert.AreNotSame(transition.animationSettings[0], over.animationSettings[0]);
            Assert.AreSame(over, over.animationSettings[0].Owner);
            CollectionAssert.AreEqual(new[] { KitAnimation.ANIM_TYPE.Scale }, active.animationTypes, "edited: kept");
            group.CopyToOthersForced(0);
            CollectionAssert.AreEqual(new[] { KitAnimation.ANIM_TYPE.FadeSprite }, active.animationTypes, "forced");

            var clone = new KitTransitionList();
            group.MarkAllEdited();
            group.CloneTo(clone, true);
            CollectionAssert.AreEqual(group.GetNames(), clone.GetNames());
            Assert.AreNotSame(group.list[0], clone.list[0]);
            Assert.IsTrue(clone.list[1].edited);
            Assert.AreEqual(0.4f, clone.list[1].animationSettings[0].duration);
        }
    }
}
