using System.Collections.Generic;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests
{
    // The UI root as the game data sees it: what was queued and shown.
    public class UiRootRecorder : IUiRoot
    {
        public readonly List<string> Notices = new List<string>();
        public readonly List<TolvarItemDef.ItemData> Acquired = new List<TolvarItemDef.ItemData>();
        public readonly List<string> FloatingTexts = new List<string>();
        public int PickupEffects;

        public float QueueNotice(string text, float seconds, bool noDuplicate)
        {
            Notices.Add(text);
            return seconds;
        }

        public void ShowItemAcquired(TolvarItemDef.ItemData item) { Acquired.Add(item); }
        public void ShowFloatingText(Transform at, string text) { FloatingTexts.Add(text); }
        public void PlayPickupEffect(Transform from, Transform to) { PickupEffects++; }
    }

    [TestFixture]
    public class ItemQuestTrackerTests : ManagerFixture
    {
        const uint Weapon = 101010;
        UiRootRecorder ui;

        [SetUp]
        public void OneCharacter()
        {
            ui = new UiRootRecorder();
            DataLinks.FindUiRoot = () => ui;
            GameState.ResetSaveDefaults();
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Ada");
            GameState.SelectCharacter(1);
        }

        [TearDown]
        public void Unlink()
        {
            DataLinks.FindUiRoot = null;
            DataLinks.ReportUserState = null;
        }

        static ItemOption Quest(int id, uint progress)
        {
            return new ItemOption { OptionName = 0, Value = 10, QuestPending = true, QuestId = (uint)id,
                                    QuestProgress = progress };
        }

        static ItemInfo Own(CharacterSave owner, bool equipped, params ItemOption[] options)
        {
            var item = new ItemInfo { ItemType = Weapon, Count = 1, Equipped = equipped };
            item.Options.AddRange(options);
            owner.Items.Add(item);
            return item;
        }

        [Test]
        public void AnEventAdvancesEquippedQuestsAndCompletesThoseReached()
        {
            ItemOption nearlyDone = Quest(6, 9), early = Quest(7, 3), otherKind = Quest(11, 0);
            Own(GameState.GetCurrentCharacter(), true, nearlyDone, early, otherKind);
            ItemOption unequipped = Quest(6, 9);
            Own(GameState.GetCurrentCharacter(), false, unequipped);
            ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind2);
            Assert.AreEqual(10u, nearlyDone.QuestProgress);
            Assert.IsFalse(nearlyDone.QuestPending);
            Assert.AreEqual(4u, early.QuestProgress);
            Assert.IsTrue(early.QuestPending);
            Assert.AreEqual(0u, otherKind.QuestProgress);
            Assert.AreEqual(9u, unequipped.QuestProgress, "an unequipped item's quest waits");
            Assert.AreEqual(1, ui.Notices.Count);
            Assert.IsTrue(GameState.IsDirty());
        }

        // Kind, reported value, quest id, progress before → progress after, still pending.
        [TestCase(4, 7, 14, 2u, 7u, true, TestName = "a combo raises the progress to the best value")]
        [TestCase(4, 12, 14, 2u, 10u, false, TestName = "a combo past the count completes at the count")]
        [TestCase(7, 91, 26, 0u, 1u, true, TestName = "a listed target counts")]
        [TestCase(7, 40, 26, 0u, 0u, true, TestName = "an unlisted target does not")]
        [TestCase(7, 40, 22, 0u, 1u, true, TestName = "a quest without targets counts every monster")]
        [TestCase(8, 0, 24, 1u, 2u, false, TestName = "an elite kill")]
        [TestCase(9, 0, 25, 0u, 1u, true, TestName = "a boss kill")]
        [TestCase(0, 0, 1, 0u, 1u, true, TestName = "a challenge stage cleared")]
        [TestCase(5, 0, 18, 3u, 4u, false, TestName = "a paid action")]
        public void ConditionsCountTheirKind(int kind, int value, int quest, uint before, uint after, bool pending)
        {
            ItemOption option = Quest(quest, before);
            Own(GameState.GetCurrentCharacter(), true, option);
            ItemQuestCondition condition;
            switch (kind)
            {
            case 0: condition = ItemQuestTracker.conditionKind0; break;
            case 4:
                ItemQuestTracker.conditionKind4.ReportedValue = value;
                condition = ItemQuestTracker.conditionKind4;
                break;
            case 5: condition = ItemQuestTracker.conditionKind5; break;
            case 7:
                ItemQuestTracker.conditionKind7.TargetId = value;
                condition = ItemQuestTracker.conditionKind7;
                break;
            case 8: condition = ItemQuestTracker.conditionKind8; break;
            default: condition = ItemQuestTracker.conditionKind9; break;
            }
            ItemQuestTracker.UpdateProgress(condition);
            Assert.AreEqual(after, option.QuestProgress);
            Assert.AreEqual(pending, option.QuestPending);
            Assert.AreEqual(pending ? 0 : 1, ui.Notices.Count);
        }

        [Test]
        public void WhilePlayIsSuspendedQuestsCompleteWithoutNotices()
        {
            Make<GameDataManager>().PlaySuspended = true;
            ItemOption option = Quest(6, 9);
            Own(GameState.GetCurrentCharacter(), true, option);
            ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind2);
            Assert.IsFalse(option.QuestPending);
            CollectionAssert.IsEmpty(ui.Notices);
        }

        [Test]
        public void TheTrackerFollowsACharacterSwitch()
        {
            ItemOption first = Quest(6, 0);
            Own(GameState.GetCurrentCharacter(), true, first);
            ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind2);
            GameState.AddCharacter(2, eRaceID.R_Ranger, "Bo");
            GameState.SelectCharacter(2);
            ItemOption second = Quest(6, 0);
            Own(GameState.GetCurrentCharacter(), true, second);
            ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind2);
            Assert.AreEqual(1u, first.QuestProgress, "the character left behind keeps its progress");
            Assert.AreEqual(1u, second.QuestProgress);
        }

        [Test]
        public void WithoutAUiRootQuestsStillAdvanceAndTheLackIsReported()
        {
            DataLinks.FindUiRoot = null;
            ItemOption option = Quest(6, 9);
            Own(GameState.GetCurrentCharacter(), true, option);
            using (var log = new Morvask.Testing.LogCapture())
            {
                ItemQuestTracker.UpdateProgress(ItemQuestTracker.conditionKind2);
                StringAssert.Contains("no UI root", log.Errors);
            }
            Assert.IsFalse(option.QuestPending);
        }

        [Test]
        public void EnchantQuestsFollowTheStep()
        {
            ItemOption option = Quest(21, 0);
            ItemInfo item = Own(GameState.GetCurrentCharacter(), false, option);
            item.Field7 = 5;
            ItemQuestTracker.SyncEnchantQuest(item);
            Assert.AreEqual(5u, option.QuestProgress);
            Assert.IsTrue(option.QuestPending);
            item.Field7 = 7;
            ItemQuestTracker.SyncEnchantQuest(item);
            Assert.AreEqual(7u, option.QuestProgress);
            Assert.IsFalse(option.QuestPending);
            CollectionAssert.IsEmpty(ui.Notices);
        }

        // Stamp, today → login progress from 1, tower keys reset and state reported.
        [TestCase(42u, 43, 2u, true, TestName = "the next day is consecutive")]
        [TestCase(42u, 45, 0u, true, TestName = "a missed day resets the streak")]
        [TestCase(365u, 1, 2u, true, TestName = "new year after day 365 is consecutive")]
        [TestCase(366u, 1, 2u, true, TestName = "new year after day 366 is consecutive")]
        [TestCase(364u, 1, 0u, true, TestName = "new year after day 364 is not")]
        [TestCase(42u, 42, 1u, false, TestName = "the same day does nothing")]
        public void TheDailyCheckStreaksLoginsAndResetsTowerKeys(uint stamp, int today, uint progress, bool ran)
        {
            GameState.AddCharacter(3, eRaceID.R_Ranger, "Cy");
            CharacterSave other = GameState.FindCharacter(3);
            other.TowerKeys = 0;
            GameState.GetCurrentCharacter().TowerKeys = 1;
            ItemOption login = Quest(16, 1);
            Own(GameState.GetCurrentCharacter(), false, login);
            int reports = 0;
            DataLinks.ReportUserState = () => reports++;
            uint stampBefore = GameState.GetDayStamp();
            ItemQuestTracker.DailyCheck(stamp, today);
            Assert.AreEqual(progress, login.QuestProgress);
            Assert.AreEqual(ran ? 5u : 0u, other.TowerKeys);
            Assert.AreEqual(ran ? 5u : 1u, GameState.GetCurrentCharacter().TowerKeys);
            Assert.AreEqual(ran ? (uint)today : stampBefore, GameState.GetDayStamp());
            Assert.AreEqual(ran ? 1 : 0, reports);
            Assert.AreEqual(progress == 2u ? 1 : 0, ui.Notices.Count, "a completed login quest is announced once");
        }
    }
}
