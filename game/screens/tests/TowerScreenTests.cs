using System.Linq;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;
using Morvask.Screens.RoomPlayers;
using Morvask.UIKit.Tests;
using Ziruz.Testing;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The tower's entrance: its ranking pages from the game server, the keys it spends and the key
    // purchase's answers.
    [TestFixture]
    public class TowerScreenTests : RootFixture
    {
        TowerScreen m_Tower;

        [SetUp]
        public void MakeTheScreen()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetSecondCurrency(20);
            GameState.SetThirdCurrency(0);
            var popup = Keep(new GameObject("Reward Popup"));
            popup.transform.position = new Vector3(5000, 0, 0);
            ((RankRewardPopup)popup.AddComponent(typeof(RankRewardPopup))).rankText = MakeText("Rank", popup.transform);
            TowerScreen.rewardPopupPrefab = popup;

            var root = Keep(new GameObject("Tower"));
            root.active = false;
            m_Tower = (TowerScreen)root.AddComponent(typeof(TowerScreen));
            m_Tower.rankColumn = Column("Rank", root.transform);
            m_Tower.nameColumn = Column("Name", root.transform);
            m_Tower.scoreColumn = Column("Score", root.transform);
            m_Tower.rawScoreColumn = Column("Raw", root.transform);
            m_Tower.pageText = MakeText("Page", root.transform);
            m_Tower.ownRankText = MakeText("Own", root.transform);
            m_Tower.keyCountText = MakeText("Keys", root.transform);
            m_Tower.waitingIndicator = Keep(new GameObject("Waiting"));
        }

        [TearDown]
        public void LetTheCharacterGo() { GameState.DeleteCharacter(1); }

        SpriteText[] Column(string name, Transform parent)
        {
            return Enumerable.Range(0, 6).Select(i => MakeText(name + i, parent)).ToArray();
        }

        static string[] Cells(SpriteText[] column) { return column.Select(c => c.Text).ToArray(); }

        // Eight climbers and this device's Arin third, and the ended period's reward of 100.
        static string State()
        {
            string tower =
                string.Join(", ", Enumerable.Range(0, 8).Select(
                                      n => string.Format("\"{0}+Climber{0}+2+0\": {1}", n + 10, (20 - n) * 1000 + n)));
            return "{\"accounts\": {}, \"next_connection\": 1, \"rankings\": {\"0\": {" + tower +
                   ", \"1+Arin+2+0\": 18500}}, " + "\"devices\": {\"" + GameState.GetDeviceId() +
                   "\": {\"second_currency\": 0, \"third_currency\": 0, \"currency\": 0, " +
                   "\"characters\": {}, \"acked_sequence\": 0, \"gifts\": [], \"next_gift\": 1, \"public_id\": 1, " +
                   "\"rank_rewards\": {\"0\": {\"Value1\": 3, \"Value2\": 100, \"Value3\": 50}}}}}";
        }

        [Test]
        public void PagesOfSixShowFloorsAndScoresTheOwnRankKeepsTheBestAndTheEndedPeriodPaysItsThirdCurrency()
        {
            using (var server = new GameServerProcess(State())) using (new RoomMember(server.LoginPort, false))
            {
                m_Tower.gameObject.active = true;
                RoomMember.RunUntil(() => m_Tower.pageEntries.Count == 6 && !m_Tower.waitingIndicator.active,
                                    "the first page");
                Assert.AreEqual("1 / 2", m_Tower.pageText.Text, "nine entries, six a page");
                CollectionAssert.AreEqual(new[] { "Climber10", "Climber11", "Arin", "Climber12", "Climber13",
                                                  "Climber14" },
                                          Cells(m_Tower.nameColumn));
                CollectionAssert.AreEqual(new[] { "20", "19", "18", "18", "17", "16" }, Cells(m_Tower.scoreColumn));
                Assert.AreEqual("18500", m_Tower.rawScoreColumn[2].Text);
                StringAssert.EndsWith(" 3 / 18", m_Tower.ownRankText.Text);
                Assert.AreEqual(100, GameState.GetThirdCurrency(), "only the third currency is paid");
                Assert.AreEqual(20, GameState.GetSecondCurrency());
                Keep(VarurIzorov.Object.FindObjectsOfType(typeof(RankRewardPopup))
                         .Cast<RankRewardPopup>()
                         .Single(p => p.gameObject != TowerScreen.rewardPopupPrefab)
                         .gameObject);
                m_Tower.OnNextPage();
                RoomMember.RunUntil(() => m_Tower.rankColumn[0].Text == "7" && !m_Tower.waitingIndicator.active,
                                    "the second page");
                CollectionAssert.AreEqual(new[] { "7", "8", "9", "", "", "" }, Cells(m_Tower.rankColumn));
                m_Tower.OnPrevPage();
                Assert.AreEqual("1", m_Tower.rankColumn[0].Text, "the first page again from the cache");
                Assert.AreEqual(100, GameState.GetThirdCurrency(), "a cached page pays nothing again");
            }
        }

        // Every column of the rank table has its heading, the reward table is headed as paying by
        // rank, and the time left of the week says what it is.
        [Test]
        public void TheTablesAndTheWeeksTimeSayWhatTheyAre()
        {
            m_Tower.rawScoreCaptionText = MakeText("Score Caption", m_Tower.transform);
            m_Tower.rewardTitleText = MakeText("Reward Title", m_Tower.transform);
            m_Tower.resetTimeText = MakeText("Reset Time", m_Tower.transform);
            m_Tower.gameObject.active = true;
            UIKitPlayer.Run(1);
            Keep(UnityObjects.FindShown().gameObject);
            Assert.IsNotEmpty(m_Tower.rawScoreCaptionText.Text, "the score column's heading");
            Assert.AreEqual(GameState.GetText("rank_reward_title"), m_Tower.rewardTitleText.Text);
            StringAssert.EndsWith(" " + RankTable.ResetTime(0), m_Tower.resetTimeText.Text);
            StringAssert.StartsWith(GameState.GetText("tower_time_left"), m_Tower.resetTimeText.Text);
        }

        // Back from a floor with the server gone the ranking cannot be asked for: the player is told
        // the connection is lost, nothing waits for an answer that cannot come, and a page turned
        // then stays where it was.
        [Test]
        public void WithTheServerGoneTheRankingSaysSoAndWaitsForNoAnswer()
        {
            Keep(new GameObject("Net")).AddComponent(typeof(NetManager));
            m_Tower.gameObject.active = true;
            UIKitPlayer.Run(1);
            ModalDialogController notice = UnityObjects.FindShown();
            Keep(notice.gameObject);
            Assert.AreEqual(GameState.GetText("net_disconnected"), notice.messageText.Text);
            Assert.IsFalse(m_Tower.waitingIndicator.active, "no answer is waited for");
            notice.Close();

            m_Tower.totalEntries = 12;
            m_Tower.OnNextPage();
            Keep(UnityObjects.FindShown().gameObject);
            Assert.AreEqual(1, m_Tower.page, "the page asked for in vain is not turned to");
            Assert.IsFalse(m_Tower.waitingIndicator.active);
        }

        [Test]
        public void EnteringSpendsAKeyAndCountsTheEntryAndWithoutAKeyOffersThePurchase()
        {
            var dialogPrefab = Keep(new GameObject("Key Dialog"));
            dialogPrefab.transform.position = new Vector3(5000, 0, 0);
            dialogPrefab.AddComponent(typeof(BuyTowerKeyDialog));
            TowerScreen.keyDialogPrefab = dialogPrefab;
            GameState.SetTowerKeys(1);
            m_Tower.OnEnter();
            Assert.AreEqual(new object[] { 0u, 1u, 1, true },
                            new object[] { GameState.GetTowerKeys(), GameState.GetStatBlock().TowerEntryCount,
                                           GameDataManager.Instance.PlayMode, m_Tower.entering });
            m_Tower.OnEnter();
            BuyTowerKeyDialog offered =
                m_Tower.GetComponentsInChildren(typeof(BuyTowerKeyDialog), true).Cast<BuyTowerKeyDialog>().Single();
            Assert.AreEqual(new Vector3(0, 0, -1), offered.transform.localPosition);
            Assert.AreEqual(1u, GameState.GetStatBlock().TowerEntryCount, "nothing more was counted");
        }

        // The connection goes before the key purchase's answer: the wait ends on the notice that the
        // connection is lost, and no key nor price is counted on the device.
        [Test]
        public void AKeyPurchaseWhoseAnswerTheConnectionTookCountsNothing()
        {
            using (var server = new GameServerProcess(State()))
            {
                var session = (ServerSession)Keep(new GameObject("Session")).AddComponent(typeof(ServerSession));
                session.Port = server.AccountPort;
                session.RestartConnect();
                RoomMember.RunUntil(() => session.IsLoggedIn, "the account server's login");
                m_Tower.gameObject.active = true;
                UIKitPlayer.Run(1);
                GameObject waiting = Keep(new GameObject("Waiting"));
                waiting.active = false;
                UIPrefabFactory.panelPrefab = waiting;
                GameState.SetTowerKeys(0);
                uint balance = GameState.GetSecondCurrency();
                m_Tower.OnBuyKey();
                Keep(UIPrefabFactory.Panel);
                Assert.IsTrue(UIPrefabFactory.Panel.active, "the purchase waits for its answer");
                session.Client.Close();
                UIKitPlayer.Run(2);
                ModalDialogController notice = UnityObjects.FindShown();
                Assert.IsNotNull(notice, "the player is told");
                Keep(notice.gameObject);
                Assert.AreEqual(GameState.GetText("net_disconnected"), notice.messageText.Text);
                Assert.IsFalse(UIPrefabFactory.Panel.active, "nothing waits for the answer");
                Assert.AreEqual(0u, GameState.GetTowerKeys(), "no key counted");
                Assert.AreEqual(balance, GameState.GetSecondCurrency(), "no price taken");
            }
        }

        [Test]
        public void ABoughtKeySetsFiveKeysAndAFailureShowsItsResult()
        {
            m_Tower.gameObject.active = true;
            GameState.SetTowerKeys(0);
            m_Tower.OnBuyKeyAnswer(new BuyTowerKeyAns { Result = BuyTowerKeyResult.Value1 });
            Assert.AreEqual(5u, GameState.GetTowerKeys());
            Assert.AreEqual(20u - (uint)GameDataManager.TowerKeyPrice, GameState.GetSecondCurrency());
            Assert.AreEqual("x 5", m_Tower.keyCountText.Text);
            m_Tower.OnBuyKeyAnswer(new BuyTowerKeyAns { Result = BuyTowerKeyResult.Value2 });
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            Assert.AreEqual(GameState.GetEnumText(BuyTowerKeyResult.Value2), dialog.messageText.Text);
            Assert.AreEqual(5u, GameState.GetTowerKeys(), "a failure changes nothing");
        }

        // The key's price is taken when the answer comes only if the balance still covers it; a
        // floor's reward (100 with no time left) stops at the limit. Balances above int.MaxValue too.
        [TestCase("tower key", 3000000000u, 3000000000u - 5u)]
        [TestCase("tower key", 5u, 0u)]
        [TestCase("tower key", 4u, 4u)]
        [TestCase("floor reward", 2147483600u, 2147483700u)]
        [TestCase("floor reward", 3999999900u, 4000000000u)]
        [TestCase("floor reward", 3999999950u, 4000000000u)]
        public void BalancesChangeWithoutWrapping(string caller, uint balance, uint result)
        {
            GameDataManager.TowerKeyPrice = 5;
            GameState.SetCurrency(balance);
            GameState.SetSecondCurrency(balance);
            if (caller == "tower key")
            {
                m_Tower.gameObject.active = true;
                m_Tower.OnBuyKeyAnswer(new BuyTowerKeyAns { Result = BuyTowerKeyResult.Value1 });
                Assert.AreEqual(new[] { balance, result },
                                new[] { GameState.GetCurrency(), GameState.GetSecondCurrency() });
            }
            else
            {
                var panel = Keep(new GameObject("Floor Result"));
                panel.active = false;
                panel.AddComponent(typeof(FloorResultPanel));
                panel.active = true;
                Assert.AreEqual(new[] { result, balance },
                                new[] { GameState.GetCurrency(), GameState.GetSecondCurrency() });
            }
        }

        [Test]
        public void TooLittleOfTheSecondCurrencyRefusesThePurchaseAtHome()
        {
            GameState.SetTowerKeys(0);
            GameState.SetSecondCurrency((uint)GameDataManager.TowerKeyPrice - 1);
            m_Tower.OnBuyKey();
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            Assert.AreEqual(GameState.GetText("msg_need_gems"), dialog.messageText.Text);
            Assert.AreEqual(0u, GameState.GetTowerKeys());
        }
    }
}
