using System;
using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The ranking screen's figures, and its pages as the game server answers them to a network
    // manager logged in through the connect screen.
    [TestFixture]
    public class RankingScreenTests : RootFixture
    {
        RankingScreen m_Ranking;
        NetManager m_Net;

        [SetUp]
        public void MakeTheScreen()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetSecondCurrency(5);
            GameState.SetSavedSelection(-1);
            m_Net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
            m_Net.ReadServerList("1,server_asia,127.0.0.2\r\n2,server_america,127.0.0.1\r\n");
            var popup = Keep(new GameObject("Reward Popup"));
            popup.transform.position = new Vector3(5000, 0, 0);
            var reward = (RankRewardPopup)popup.AddComponent(typeof(RankRewardPopup));
            reward.rankText = MakeText("Rank", popup.transform);
            RankingScreen.rewardPopupPrefab = popup;

            var root = Keep(new GameObject("Ranking"));
            root.active = false;
            m_Ranking = (RankingScreen)root.AddComponent(typeof(RankingScreen));
            m_Ranking.rankColumn = Column("Rank", root.transform);
            m_Ranking.nameColumn = Column("Name", root.transform);
            m_Ranking.scoreColumn = Column("Score", root.transform);
            m_Ranking.recordColumn = Column("Record", root.transform);
            m_Ranking.pageText = MakeText("Page", root.transform);
            m_Ranking.ownRankText = MakeText("Own Rank", root.transform);
            m_Ranking.ownScoreText = MakeText("Own Score", root.transform);
            m_Ranking.ownRecordText = MakeText("Own Record", root.transform);
            m_Ranking.ownNameText = MakeText("Own Name", root.transform);
            m_Ranking.resetTimeText = MakeText("Reset", root.transform);
            m_Ranking.waitingIndicator = Keep(new GameObject("Waiting"));
        }

        [TearDown]
        public void Disconnect()
        {
            m_Net.Disconnect();
            GameState.DeleteCharacter(1);
        }

        SpriteText[] Column(string name, Transform parent)
        {
            return Enumerable.Range(0, 5).Select(i => MakeText(name + i, parent)).ToArray();
        }

        // Twelve players and this device's Arin at rank 2 on the online board, two records, and the
        // reward of the period that ended: rank 2, 60 of the second currency.
        static string State()
        {
            string online =
                string.Join(", ", Enumerable.Range(0, 12).Select(
                                      n => string.Format("\"{0}+Player{1:00}+2+0\": {2}", n + 10, n, 1000 - 10 * n)));
            return "{\"accounts\": {}, \"next_connection\": 1, \"rankings\": {\"1\": {" + online +
                   ", \"1+Arin+2+0\": 995}, " + "\"2\": {\"1+Arin+2+0\": " + ((3UL << 32) | (uint.MaxValue - 4)) +
                   ", \"11+Player01+2+0\": " + ((7UL << 32) | uint.MaxValue) + "}}, " + "\"devices\": {\"" +
                   GameState.GetDeviceId() + "\": {\"second_currency\": 0, \"third_currency\": 0, \"currency\": 0, " +
                   "\"characters\": {}, \"acked_sequence\": 0, \"gifts\": [], \"next_gift\": 1, \"public_id\": 1, " +
                   "\"rank_rewards\": {\"1\": {\"Value1\": 2, \"Value2\": 0, \"Value3\": 60}}}}}";
        }

        void LogIn(GameServerProcess server)
        {
            var connect = Keep(new GameObject("Connect"));
            connect.active = false;
            var screen = (ConnectScreen)connect.AddComponent(typeof(ConnectScreen));
            screen.waitingIndicator = Keep(new GameObject("Connect Waiting")).transform;
            screen.loginPort = server.LoginPort;
            connect.active = true;
            RunUntil(() => m_Net.Room.ConnectionNumber != 0, "entered the game server");
        }

        string[] Cells(SpriteText[] column) { return column.Select(c => c.Text).ToArray(); }

        [Test]
        public void PagesFromTheServerShowDisplayNamesRecordsTheOwnRowAndPayTheEndedPeriodOnce()
        {
            using (var server = new GameServerProcess(State()))
            {
                LogIn(server);
                m_Ranking.gameObject.active = true;
                RunUntil(() => !m_Ranking.waitingIndicator.active && m_Ranking.pageEntries.Count == 5,
                         "page 1 and its records");
                Assert.AreEqual("1 / 3", m_Ranking.pageText.Text, "13 entries, 5 a page");
                CollectionAssert.AreEqual(new[] { "1", "2", "3", "4", "5" }, Cells(m_Ranking.rankColumn));
                CollectionAssert.AreEqual(new[] { "Player00", "Arin", "Player01", "Player02", "Player03" },
                                          Cells(m_Ranking.nameColumn), "the display names, never the identity part");
                CollectionAssert.AreEqual(new[] { "", "3 / 4", "7 / 0", "", "" }, Cells(m_Ranking.recordColumn));
                Assert.AreEqual(new[] { "2", "995", "3 / 4" },
                                new[] { m_Ranking.ownRankText.Text, m_Ranking.ownScoreText.Text,
                                        m_Ranking.ownRecordText.Text });
                Assert.AreEqual(65, GameState.GetSecondCurrency(), "the reward of rank 2 is paid");
                RankRewardPopup popup =
                    UnityObjects<RankRewardPopup>().Single(p => p.gameObject != RankingScreen.rewardPopupPrefab);
                Keep(popup.gameObject);
                StringAssert.EndsWith(" 2", popup.rankText.Text);

                m_Ranking.OnNextPage();
                RunUntil(() => !m_Ranking.waitingIndicator.active && m_Ranking.rankColumn[0].Text == "6", "page 2");
                Assert.AreEqual("2 / 3", m_Ranking.pageText.Text);
                m_Ranking.OnNextPage();
                RunUntil(() => !m_Ranking.waitingIndicator.active && m_Ranking.rankColumn[0].Text == "11", "page 3");
                CollectionAssert.AreEqual(new[] { "11", "12", "13", "", "" }, Cells(m_Ranking.rankColumn),
                                          "the last page's empty rows");
                m_Ranking.OnNextPage();
                Assert.AreEqual(3, m_Ranking.page, "no page after the last");
                m_Ranking.OnPrevPage();
                m_Ranking.OnPrevPage();
                Assert.AreEqual("1 / 3", m_Ranking.pageText.Text, "page 1 again from the cache");
                Assert.AreEqual("Arin", m_Ranking.nameColumn[1].Text);
                PlayerProbe.RunFrames(10, UIKitPlayer.kFrame);
                Assert.AreEqual(65, GameState.GetSecondCurrency(), "a cached page pays nothing again");
                m_Ranking.OnPrevPage();
                Assert.AreEqual(1, m_Ranking.page);
            }
        }

        static System.Collections.Generic.IEnumerable<T> UnityObjects<T>()
            where T : VarurIzorov.Object { return VarurIzorov.Object.FindObjectsOfType(typeof(T)).Cast<T>(); }

        [TestCase(5u, 4294967292u, true, "5 / 3")]
        [TestCase(2u, 4294967295u, true, "2 / 0")]
        [TestCase(0u, 0u, true, "0 / 4294967295")]
        [TestCase(9u, 1u, false, "0 / 0")]
        public void ARecordUnpacksItsTwoCounts(uint high, uint low, bool packed, string shown)
        {
            var entry = new RankEntry { Score = ((ulong)high << 32) | low, PackedScore = packed };
            Assert.AreEqual(shown, RankEntryName.Record(entry));
        }

        [TestCase("k+Arin+2+0", "Arin", TestName = "four parts show the display name")]
        [TestCase("k+Arin+2", "", TestName = "three parts show nothing")]
        [TestCase("4f2a9c77e0d1", "", TestName = "a bare identity is never shown")]
        [TestCase("", "", TestName = "an empty name shows nothing")]
        public void ANameCellShowsOnlyTheDisplayName(string name, string shown)
        {
            SpriteText cell = MakeText("Cell", null);
            cell.Text = "before";
            RankEntryName.Show(cell, name);
            Assert.AreEqual(shown, cell.Text);
        }

        // The units are the language's own, as the rest of the table's texts are.
        [TestCase(2, 90000u, "1d 1h", TestName = "a day and an hour in English")]
        [TestCase(2, 3599u, "0d 0h", TestName = "an hour less a second in English")]
        [TestCase(1, 90000u, "1일 1시간", TestName = "a day and an hour in Korean")]
        [TestCase(3, 266400u, "3日2時間", TestName = "three days and two hours in Japanese")]
        public void TheResetTimeCountsDaysAndHours(int language, uint seconds, string shown)
        {
            Keep(new GameObject("Language")).AddComponent(typeof(LanguageManager));
            int before = LanguageManager.GetLanguage();
            LanguageManager.SetLanguage(language);
            try
            {
                Assert.AreEqual(shown, RankTable.ResetTime(seconds));
            }
            finally
            {
                LanguageManager.SetLanguage(before);
            }
        }

        [Test]
        public void ATotalOfNoneShowsOnePageAndACapOfAHundredGivesTwenty()
        {
            m_Ranking.gameObject.active = true;
            m_Ranking.OnRankPage(new RankRangeAns { Count = 0, Success = true });
            Assert.AreEqual("1 / 1", m_Ranking.pageText.Text);
            Assert.IsTrue(Cells(m_Ranking.rankColumn).All(c => c == ""));
            m_Ranking.OnNextPage();
            Assert.AreEqual(1, m_Ranking.page);
            m_Ranking.OnRankPage(new RankRangeAns { Count = 250, Success = true });
            Assert.AreEqual("1 / 20", m_Ranking.pageText.Text);
        }
    }
}
