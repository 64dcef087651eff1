using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The stage panel over a list of stage buttons named by number and a scene table of 45 stages,
    // against the progress in the current character's save.
    [TestFixture]
    public class StageSelectScreenTests : RootFixture
    {
        const int Buttons = 45;
        StageSelectScreen m_Select;
        readonly Dictionary<int, UIButton> m_Stages = new Dictionary<int, UIButton>();
        UIButton m_Odd;

        [SetUp]
        public void MakeTheScreen()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetUnlockedStage(5);
            var table = (SceneTable)Keep(new GameObject("Scene Table")).AddComponent(typeof(SceneTable));
            table.stageRows.Clear();
            for (int n = 1; n <= 40; n++)
                table.stageRows.Add(new SceneTableRow { id = 100 + n, sceneName = "Stage" + n, parameter = 0 });

            var root = Keep(new GameObject("Stage Panel"));
            root.active = false;
            m_Select = (StageSelectScreen)root.AddComponent(typeof(StageSelectScreen));
            var list = Keep(new GameObject("Stage List"));
            list.transform.parent = root.transform;
            m_Select.stageButtonParent = list.transform;
            m_Select.selectionMarker = MakeButton("Marker", Vector3.zero);
            m_Select.selectionMarker.transform.parent = list.transform;
            m_Stages.Clear();
            for (int n = 1; n <= Buttons; n++)
            {
                UIButton button = MakeButton(StageSelectScreen.ButtonPrefix + n, Vector3.zero);
                button.transform.parent = list.transform;
                button.transform.localPosition = new Vector3(50 * n, 0, 0);
                button.renderer.material = new Material(UIKitPlayer.Atlas);
                m_Stages[n] = button;
            }
            m_Odd = MakeButton("StageBtn_x", Vector3.zero);
            m_Odd.transform.parent = list.transform;
            m_Select.normalTab = Tab("Normal", root.transform);
            m_Select.hardTab = Tab("Hard", root.transform);
            m_Select.ratingSprite = Tab("Rating", root.transform);
            m_Select.startButton = MakeButton("Start", Vector3.zero);
            m_Select.stageTitle = MakeButton("Title", Vector3.zero);
            m_Select.modeText = MakeText("Mode", root.transform);
            m_Select.modeNoteText = MakeText("Note", root.transform);
            m_Select.captionText = MakeText("Rating Caption", root.transform);
        }

        UIButton Tab(string name, Transform parent)
        {
            UIButton tab = MakeButton(name, Vector3.zero);
            tab.transform.parent = parent;
            tab.renderer.material = new Material(UIKitPlayer.Atlas);
            return tab;
        }

        [TearDown]
        public void LetTheCharacterGo() { GameState.DeleteCharacter(1); }

        void Open()
        {
            m_Select.gameObject.active = true;
            UIKitPlayer.Run(1);
        }

        static float Frame(Component control) { return control.renderer.material.mainTextureOffset.x; }

        static void Rate(int stage, int normal, int hard)
        {
            RXSaveData_v1.PerStageInfo record = GameState.GetStageEntry((uint)stage);
            record.BestGrade = (Kind151)normal;
            record.BestGradeMode3 = (Kind151)hard;
        }

        [Test]
        public void StagesBehindShowTheirRatingTheReachedOneIsSelectedAndLaterOnesAreLocked()
        {
            Rate(1, 0, 0);
            Rate(2, 2, 0);
            Rate(3, 2, 1);
            Rate(4, 0, 3);
            Open();
            Assert.AreEqual(new[] { 0f, 0.33333f, 0.66666f, 0.66666f },
                            Enumerable.Range(1, 4).Select(n => Frame(m_Stages[n])).ToArray());
            Assert.AreSame(m_Stages[5], m_Select.selectedButton, "the highest stage reached is selected");
            Assert.IsTrue(m_Select.selectionMarker.gameObject.active);
            Assert.AreEqual(m_Stages[5].transform.localPosition - Vector3.forward,
                            m_Select.selectionMarker.transform.localPosition);
            Assert.AreEqual(0f, Frame(m_Stages[6]));
            Assert.AreEqual(new object[] { 105, 5, 0 },
                            new object[] { GameDataManager.Instance.StageId, GameDataManager.Instance.StageNumber,
                                           GameDataManager.Instance.PlayMode });
            Assert.IsFalse(m_Odd.gameObject.active, "a button without a number is hidden");
            Assert.AreEqual(Enumerable.Range(1, Buttons).Select(n => n.ToString()).ToArray(),
                            Enumerable.Range(1, Buttons).Select(n => m_Stages[n].Text).ToArray(),
                            "each square reads its stage's number");
        }

        [Test]
        public void ALockedStageIgnoresATapAndAnotherOpenOneTakesTheSelection()
        {
            Rate(2, 2, 0);
            Open();
            m_Select.SelectStage(m_Stages[7]);
            Assert.AreSame(m_Stages[5], m_Select.selectedButton);
            m_Select.SelectStage(m_Stages[2]);
            Assert.AreSame(m_Stages[2], m_Select.selectedButton);
            Assert.AreEqual(2, GameDataManager.Instance.StageNumber);
            m_Select.SelectStage(m_Stages[2]);
            Assert.AreEqual(2, GameDataManager.Instance.StageNumber, "tapping the selected stage shows it again");
        }

        [TestCase(3, 0f, TestName = "three stars: the first frame")]
        [TestCase(2, 0.3333f, TestName = "two stars: the second frame")]
        [TestCase(1, 0.6666f, TestName = "one star: the third frame")]
        public void TheRatingStripShowsTheBestRatingOfTheMode(int rating, float offset)
        {
            Rate(5, rating, 0);
            Open();
            Assert.IsTrue(m_Select.ratingSprite.gameObject.active);
            Assert.AreEqual(offset, Frame(m_Select.ratingSprite), 1e-4);
        }

        // Before a clear there are no stars, and no caption standing over nothing; after one, both.
        [TestCase(0, false)]
        [TestCase(1, true)]
        public void TheRatingsCaptionShowsOnlyWithARating(int rating, bool shown)
        {
            Rate(5, rating, 0);
            Open();
            Assert.AreEqual(shown, m_Select.ratingSprite.gameObject.active);
            Assert.AreEqual(shown, m_Select.captionText.gameObject.active);
            m_Select.ShowRating(1);
            Assert.IsTrue(m_Select.captionText.gameObject.active, "a later rating shows it again");
        }

        [Test]
        public void TheHardModeOpensOnlyOnceTheNormalModeIsRated()
        {
            Open();
            Assert.IsFalse(m_Select.ratingSprite.gameObject.active, "no rating hides the strip");
            m_Select.OnHardButton();
            Assert.AreEqual(3, GameDataManager.Instance.PlayMode);
            Assert.AreEqual(0.666f, Frame(m_Select.hardTab), 1e-4);
            Assert.IsFalse(m_Select.startButton.IsEnabled, "a stage without a normal rating has no hard mode");
            Rate(5, 1, 0);
            m_Select.OnHardButton();
            Assert.IsTrue(m_Select.startButton.IsEnabled);
            m_Select.OnNormalButton();
            Assert.AreEqual(0.333f, Frame(m_Select.hardTab), 1e-4, "a rated stage's hard tab shows it open");
            Assert.AreEqual(0.666f, Frame(m_Select.normalTab), 1e-4);
        }

        // The description beside the tabs says what the mode is, not the tab's caption again.
        [Test]
        public void EachModesDescriptionIsNoneOfTheTabsCaptions()
        {
            Open();
            foreach (System.Action choose in new System.Action[] { m_Select.OnNormalButton, m_Select.OnHardButton })
            {
                choose();
                Assert.IsNotEmpty(m_Select.modeText.Text);
                CollectionAssert.DoesNotContain(new[] { m_Select.normalTab.Text, m_Select.hardTab.Text },
                                                m_Select.modeText.Text);
            }
        }

        [Test]
        public void AStagePastTheLastPlayableOneCannotBeStarted()
        {
            GameState.SetUnlockedStage(41);
            Open();
            Assert.AreSame(m_Stages[41], m_Select.selectedButton);
            Assert.IsFalse(m_Select.startButton.IsEnabled);
            Assert.AreEqual(GameState.GetText("coming_soon"), m_Select.modeText.Text);
        }

        [TestCase(5u, 0.0f, TestName = "up to stage 8 the list stays at its start")]
        [TestCase(30u, 0.5f, TestName = "stage 30 of 60 scrolls half way")]
        public void TheListScrollsToTheStageReached(uint highest, float position)
        {
            var list = (UIScrollingList)Keep(new GameObject("Scroll")).AddComponent(typeof(UIScrollingList));
            list.ScrollPosition = 0.25f;
            m_Select.stageList = list;
            GameState.SetUnlockedStage(highest);
            Open();
            Assert.AreEqual(position, list.ScrollPosition, 1e-5);
        }

        [Test]
        public void AFullBagRefusesTheStartWithADialogAndCountsNothing()
        {
            GameState.SetInventorySize(20);
            for (uint i = 0; GameState.GetItemCount() < 20; i++)
                GameState.AddItem(new ItemInfo { ItemType = 950010, Count = 1 }, false);
            Open();
            uint before = GameState.GetStatBlock().PlayStartCount;
            m_Select.OnStartButton();
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            Assert.AreEqual(GameState.GetText("item_bag_full"), dialog.messageText.Text);
            Assert.AreEqual(ModalDialogController.FirstButtonFlag, dialog.buttonFlags);
            Assert.AreEqual(before, GameState.GetStatBlock().PlayStartCount);
        }
    }
}
