using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The reward popup pays one currency when shown, saves, and closes on a tap on itself only,
    // leaving the confirmation of its kind.
    [TestFixture]
    public class RankRewardPopupTests : RootFixture
    {
        RankRewardPopup m_Popup;

        [SetUp]
        public void MakeThePopup()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetSecondCurrency(10);
            GameState.SetThirdCurrency(10);
            var popup = Keep(new GameObject("Reward"));
            m_Popup = (RankRewardPopup)popup.AddComponent(typeof(RankRewardPopup));
            m_Popup.rankText = MakeText("Rank", popup.transform);
            var label = Keep(new GameObject("Price"));
            label.transform.parent = popup.transform;
            m_Popup.rewardLabel = (PriceLabel)label.AddComponent(typeof(PriceLabel));
            m_Popup.rewardLabel.amountText = MakeText("Amount", label.transform);
            m_Popup.rewardLabel.icon = MakeButton(PriceLabel.IconName, Vector3.zero);
            m_Popup.rewardLabel.icon.transform.parent = label.transform;
            m_Popup.rewardLabel.SetPlainText("prefab");
        }

        [TearDown]
        public void LetTheCharacterGo() { GameState.DeleteCharacter(1); }

        [TestCase(false, 3u, 0u, 40u, 10u, 50u, 1, "40", TestName = "a second-currency reward")]
        [TestCase(true, 1u, 100u, 50u, 110u, 10u, 2, "100", TestName = "a third-currency reward is the only one paid")]
        [TestCase(false, 12u, 0u, 0u, 10u, 10u, PriceLabel.PlainKind, "prefab",
                  TestName = "no reward pays nothing and keeps the label")]
        public void ShowingPaysOneCurrencyAndSaves(bool tower, uint rank, uint third, uint second, uint thirdAfter,
                                                   uint secondAfter, int kind, string shown)
        {
            m_Popup.Show(tower, rank, third, second);
            Assert.AreEqual(new[] { thirdAfter, secondAfter },
                            new[] { GameState.GetThirdCurrency(), GameState.GetSecondCurrency() });
            Assert.AreEqual(kind, m_Popup.rewardLabel.GetKind());
            Assert.AreEqual(shown, m_Popup.rewardLabel.amountText.Text);
            Assert.IsFalse(GameState.IsDirty(), "saved");
            Assert.IsTrue(m_Popup.gameObject.active);
            Assert.AreEqual(new Vector3(0, 0, 2), m_Popup.transform.localPosition);
            StringAssert.EndsWith(" " + rank, m_Popup.rankText.Text);
        }

        // The confirmation names what was paid.
        [TestCase(false, 0u, 40u, "Ranking Rewards\n40 gems")]
        [TestCase(true, 7u, 0u, "Floor Reward\n7 medals")]
        [TestCase(false, 0u, 0u, "Ranking Rewards")]
        public void OnlyATapOnThePopupClosesItIntoItsConfirmation(bool tower, uint third, uint second, string message)
        {
            GameState.SetLanguageSetting(LanguageManager.English);
            Keep(new GameObject("LanguageManager")).AddComponent(typeof(LanguageManager));
            m_Popup.Show(tower, 3, third, second);
            m_Popup.OnObjectTapped(m_Dialog.transform);
            Assert.IsTrue(m_Popup != null && m_Popup.gameObject.active, "another object leaves it open");
            m_Popup.OnObjectTapped(m_Popup.transform);
            UIKitPlayer.Run(1);
            Assert.IsTrue(m_Popup == null, "gone");
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            Assert.AreEqual(message, dialog.messageText.Text);
            Assert.AreEqual(ModalDialogController.FirstButtonFlag, dialog.buttonFlags);
        }

        // A tap lands on one of the popup's parts, never on its root: on a text, or through its body
        // on the blocker it holds.
        [TestCase("Rank")]
        [TestCase("Blocker")]
        public void ATapOnAPartOfThePopupClosesIt(string part)
        {
            m_Popup.Show(false, 3, 0, 40);
            Transform tapped = part == "Rank" ? m_Popup.rankText.transform : UIRootController.blocker.transform;
            Assert.AreSame(m_Popup.transform, tapped.parent, "a part of the popup");
            m_Popup.OnObjectTapped(tapped);
            UIKitPlayer.Run(1);
            Assert.IsTrue(m_Popup == null, "gone");
            Keep(UnityObjects.FindShown().gameObject);
        }
    }
}
