using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using Newtonsoft.Json.Linq;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;
using Ziruz.Testing;

namespace Morvask.Tests
{
    // The account-server conversation against the peer, which plays the server the selected
    // entry names (127.0.0.1 on the peer's port).
    [TestFixture]
    public class ServerSessionTests : ConversationFixture
    {
        ServerSession session;

        // The login's answer, and the gift list of goods never taken that the server sends after it.
        static object[] Login(uint number, params object[] undelivered)
        {
            return new[] { TestPeer.Message(80, new { ServerNumber = number, Texts = new[] { "welcome", "notice" } }),
                           TestPeer.Message(92, new { Gifts = undelivered }) };
        }

        ServerSession StartSession()
        {
            GameState.SetSavedSelection(0);
            session = Make<ServerSession>();
            session.Port = peer.TcpPort;
            return session;
        }

        void LogIn()
        {
            peer.On(79, 1, Login(1007));
            StartSession();
            Until(() => session.IsLoggedIn, "the login answer");
        }

        static PendingRecord Record(uint sequence)
        {
            return new PendingRecord { Time = "t", Kind = Kind120.Skill, Sequence = sequence,
                                       SkillDetail = new SkillRecordInfo { SkillId = sequence } };
        }

        // Pending records as a save holds them, numbered below its next number.
        static void AddRecords(params uint[] sequences)
        {
            GameState.GetRecordList().AddRange(sequences.Select(Record));
            GameState.SaveRecord.NextRecordNumber = sequences.Max() + 1;
        }

        [Test]
        public void ItLogsInUploadsAndKeepsWhatTheAcknowledgementLeaves()
        {
            AddRecords(3, 4, 7);
            int writes = 0;
            GameState.writeStepReached = step =>
            {
                if (step == GameState.WriteStep.Enciphered)
                    writes++;
            };
            peer.On(52, 1, TestPeer.Message(53, new { Field1 = "", AckedSequence = 4, Field3 = 0 }));
            LogIn();
            JObject login = peer.All(79).Single();
            Assert.AreEqual("Hero", (string)login["record"]["CharacterName"]);
            Assert.AreEqual("publisher-uuid", (string)login["record"]["DeviceUuid"]);
            Assert.AreEqual(1, (int)login["record"]["Field8"]);
            Assert.AreEqual("service", (string)login["record"]["ServiceText2"]);
            string proof = (string)login["record"]["Proof"];
            long at = long.Parse(proof.Split(':')[0], CultureInfo.InvariantCulture);
            Assert.AreEqual(SessionProof.For(GameState.GetUserKey(), GameState.GetDeviceId(), at), proof,
                            "the login proves the user key");
            StringAssert.DoesNotContain(GameState.GetUserKey(), proof, "without the key itself");
            Assert.AreEqual(7u, session.ServerNumber);
            CollectionAssert.AreEqual(new[] { "welcome", "notice" }, session.LoginTexts);
            JObject upload = peer.Received(52);
            CollectionAssert.AreEqual(new[] { 3, 4, 7 }, upload["record"]["Records"].Select(r => (int)r["Sequence"]));
            Until(() => GameState.GetRecordList().Count == 1, "the acknowledgement");
            Assert.AreEqual(7u, GameState.GetRecordList()[0].Sequence);
            Assert.AreEqual(1, writes, "the save is written once");
            AssertPeerHappy();
        }

        // A delivery is acknowledged to the server only from a save on disk: while the save fails,
        // the goods are in memory alone and the server must keep handing them over.
        [Test]
        public void ADeliveryGoesUpOnlyOnceTheSaveHoldingItIsOnDisk()
        {
            AddRecords(1);
            GameState.writeStepReached = step =>
            { throw new System.IO.IOException("No space left on device"); };
            Assert.IsTrue(GameState.RecordDelivery(12));
            GameState.SaveGame();
            Assert.IsNotNull(GameState.SaveFailure, "the save failed");
            LogIn();
            CollectionAssert.AreEqual(new[] { 1 },
                                      peer.Received(52) ["record"]
                                      ["Records"]
                                          .Select(r => (int)r["Sequence"]),
                                      "only what the disk holds");
            GameState.writeStepReached = null;
            GameState.SaveGame();
            Assert.IsNull(GameState.SaveFailure, "the save landed");
            Assert.IsTrue(session.SendRecordSync());
            CollectionAssert.AreEqual(new[] { 0, 12 },
                                      peer.Received(52) ["record"]
                                      ["Records"]
                                          .Select(r => (int)(r["Delivery"] ?? 0)),
                                      "then the delivery too");
        }

        // A save made anew (after lost saves) numbers its records from 1 again, below what the server
        // applied of the older one: they take the numbers after the server's, and go up again.
        [Test]
        public void RecordsOfASaveMadeAnewFollowTheServersCountAndAreTakenOnce()
        {
            Assert.IsTrue(GameState.RecordDelivery(7));
            Assert.IsTrue(GameState.RecordDelivery(8));
            GameState.SaveGame();
            LogIn();
            CollectionAssert.AreEqual(new[] { 1, 2 }, peer.Received(52) ["record"]
                                                      ["Records"]
                                                          .Select(r => (int)r["Sequence"]));
            peer.Send(53, new { Field1 = "", AckedSequence = 49, Field3 = 0 });
            JObject again = peer.Received(52);
            peer.Send(53, new { Field1 = "", AckedSequence = 51, Field3 = 0 });
            CollectionAssert.AreEqual(new[] { "50 7", "51 8" },
                                      again["record"]["Records"].Select(r => (int)r["Sequence"] + " " +
                                                                             (int)r["Delivery"]));
            Until(() => GameState.GetRecordList().Count == 0, "the acknowledgement of the renumbered records");
            GameState.RecordDelivery(9);
            Assert.AreEqual(52u, GameState.GetRecordList().Single().Sequence, "the next record follows them");
            folder.Restart();
            Assert.AreEqual(GameState.ReadSucceeded, GameState.ReadSaveFile());
            Assert.AreEqual(52u, GameState.SaveRecord.NextRecordNumber, "and the save keeps the numbers");
        }

        // A test's server takes free ports and names them to the player through its environment;
        // anything but a port from 1 to 65535 keeps the standard one.
        [Test]
        public void TheEnvironmentMovesThePortsOnlyWhenItNamesThreePorts()
        {
            var cases = new[] {
                new { Text = (string)null, Ports = (ushort[])null },
                new { Text = "", Ports = (ushort[])null },
                new { Text = "40123,40124,40125", Ports = new ushort[] { 40123, 40124, 40125 } },
                new { Text = " 1, 2 ,65535", Ports = new ushort[] { 1, 2, 65535 } },
                new { Text = "0,1,2", Ports = (ushort[])null },
                new { Text = "65536,1,2", Ports = (ushort[])null },
                new { Text = "-80,81,82", Ports = (ushort[])null },
                new { Text = "+80,81,82", Ports = (ushort[])null },
                new { Text = "80,81", Ports = (ushort[])null },
                new { Text = "80,81,82,83", Ports = (ushort[])null },
                new { Text = "port,81,82", Ports = (ushort[])null },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.Ports, GameServerPorts.Parse(c.Text), "\"" + c.Text + "\"");
        }

        [Test]
        public void NoServerSelectedMeansNoConnect()
        {
            GameState.SetSavedSelection(-1);
            session = Make<ServerSession>();
            session.Port = peer.TcpPort;
            PlayerProbe.RunFrames(150, 0.02f);
            Assert.IsFalse(session.AutoConnect);
            Assert.IsNull(peer.Await(e => (string)e["event"] == "accepted", 200));
        }

        [Test]
        public void ItReconnectsAndLogsInAgainTwoSecondsAfterALoss()
        {
            LogIn();
            peer.Command(new { cmd = "close", conn = 0 });
            Until(() => !session.Client.IsConnected(), "the loss");
            peer.On(79, 1, Login(1008));
            peer.Expect(e => (string)e["event"] == "accepted" && (int)e["conn"] == 1, "the reconnection");
            Until(() => session.ServerNumber == 8, "the second login answer");
            List<JObject> logins = peer.All(79);
            Assert.AreEqual(2, logins.Count);
            Func<JObject, long> time = l =>
                long.Parse(((string)l["record"]["Proof"]).Split(':')[0], CultureInfo.InvariantCulture);
            Assert.Less(time(logins[0]), time(logins[1]),
                        "each login's proof later than the last, as the server takes them");
        }

        // A device no server knows binds itself with its first login; the key stays home once one
        // answered, and a login left unanswered (a server that never heard of the device) binds anew
        // at once.
        [Test]
        public void TheFirstLoginBindsTheDeviceToItsUserKeyAndOnlyAnUnansweredOneBindsAgain()
        {
            LogIn();
            peer.Command(new { cmd = "close", conn = 0 });
            Until(() => !session.Client.IsConnected(), "the first loss");
            peer.Expect(e => (string)e["event"] == "accepted" && (int)e["conn"] == 1, "the second connection");
            peer.Received(79);
            peer.On(79, 1, Login(1009));
            DateTime refused = DateTime.Now;
            peer.Command(new { cmd = "close", conn = 1 });
            Until(() => session.ServerNumber == 9, "the third login's answer");
            Assert.Less((DateTime.Now - refused).TotalSeconds, 1.5, "without the retry's wait");
            List<JObject> logins = peer.All(79);
            Assert.AreEqual(3, logins.Count);
            CollectionAssert.AreEqual(new[] { GameState.GetUserKey(), "", GameState.GetUserKey() },
                                      logins.Select(l => (string)l["record"]["Binding"]),
                                      "bound by the first, answered; the second unanswered; the third binds again");
        }

        [Test]
        public void AReportAskedBeforeTheLoginGoesOnceAfterIt()
        {
            StartSession();
            session.ReportCharactersWhenLoggedIn();
            Assert.IsTrue(ServerSession.ReportPending);
            peer.On(79, 1, Login(1));
            Until(() => session.IsLoggedIn, "the login");
            JObject report = peer.Received(91);
            Assert.AreEqual(1, report["record"]["Characters"].Count());
            peer.Settle(200);
            Assert.AreEqual(1, peer.All(91).Count);
        }

        // Goods a lost answer carried come after every login: they are handed over, and the list is
        // not the answer of the report that the login sends.
        [Test]
        public void TheGiftsThatFollowTheLoginAreHandedOverAndAnswerNoReport()
        {
            scene.FlowController = true;
            GameState.GetStatBlock().PlayStartCount = 5;
            StartSession();
            session.ReportCharactersWhenLoggedIn();
            // Delivery 5 the device took: its acknowledgement goes up behind the login.
            Assert.IsTrue(GameState.RecordDelivery(5));
            GameState.SaveGame();
            peer.On(79, 1,
                    Login(1, new { GiftId = 4, Message = "shop_received_msg" },
                          new { GiftId = 5, Message = "shop_received_msg" }));
            Until(() => scene.Calls.Contains("DeliverGifts 1"), "the goods never taken, and not those taken");
            peer.Received(91);
            peer.Settle(200);
            Assert.IsTrue(ServerSession.ReportPending, "the report still waits for its answer");
            Assert.AreEqual(5u, GameState.GetStatBlock().PlayStartCount);
            peer.Send(92, new { Gifts = new object[0] });
            Until(() => !ServerSession.ReportPending, "the report's answer");
            Assert.AreEqual(0u, GameState.GetStatBlock().PlayStartCount);
        }

        [Test]
        public void TheDayCountersClearOnlyWhenTheReportIsAnswered()
        {
            LogIn();
            GameState.GetStatBlock().PlayStartCount = 5;
            session.ReportCharactersWhenLoggedIn();
            Assert.AreEqual(5, (int)peer.Received(91) ["record"]
                               ["Characters"]
                               [0]
                               ["Stats"]["PlayStartCount"]);
            Assert.AreEqual(5u, GameState.GetStatBlock().PlayStartCount, "kept until the answer");
            Assert.IsTrue(ServerSession.ReportPending, "a restart now would send it again");
            scene.FlowController = true;
            peer.Send(92, new { Gifts = new[] { new { GiftId = 1, Message = "m" } } });
            Until(() => scene.Calls.Contains("DeliverGifts 1"), "the gifts");
            Assert.AreEqual(0u, GameState.GetStatBlock().PlayStartCount);
            Assert.IsFalse(ServerSession.ReportPending);
        }

        [Test]
        public void EachExchangeReachesItsCallback()
        {
            LogIn();
            scene.FlowController = true;
            var answers = new List<string>();
            peer.On(34, 1, TestPeer.Message(35, new { Field1 = "", ProductId = 11, Result = 1, Field7 = 0 }));
            Assert.IsTrue(session.RequestProductBuy(11, a => answers.Add("buy " + a.ProductId)));
            peer.On(64, 1,
                    TestPeer.Message(65, new { Field1 = 0, ItemType = 100000, EnchantLevel = 2, Result = 1,
                                               PaidWithSecondCurrency = false, ItemSerial = 5 }));
            var item = new ItemInfo { ItemType = 100000, Field7 = 1, Serial = 5, Field9 = 3, Field11 = 4 };
            Assert.IsTrue(session.RequestEnchantItem(a => answers.Add("enchant " + a.EnchantLevel), item, -1, true));
            peer.On(66, 1,
                    TestPeer.Message(67,
                                     new { Field1 = 1, ItemType = 900020, Result = 1, PaidWithSecondCurrency = true }));
            Assert.IsTrue(session.RequestComposeItem(a => answers.Add("compose " + a.ItemType),
                                                     new ItemInfo { ItemType = 900020 }, 2, false));
            peer.On(93, 1, TestPeer.Message(94, new { Field1 = 0, Success = true }));
            Assert.IsTrue(session.RequestReceiveGift(3, a => answers.Add("gift " + a.Success)));
            peer.On(89, 1, TestPeer.Message(90, new { Result = 1 }));
            Assert.IsTrue(session.RequestBuyTowerKey(0, a => answers.Add("key " + (int)a.Result)));
            Until(() => answers.Count == 5, "the five answers");
            CollectionAssert.AreEqual(new[] { "buy 11", "enchant 2", "compose 900020", "gift True", "key 1" }, answers);

            JObject enchant = peer.All(64).Single();
            Assert.AreEqual(4294967295L, (long)enchant["record"]["SelectedIndex"], "-1 travels as the 32-bit all-ones");
            Assert.AreEqual(4, (int)enchant["record"]["ItemStat2"]);
            Assert.AreEqual(24, ((string)peer.All(89).Single()["hex"]).Length, "price 0 is an empty message");

            Assert.IsTrue(session.SendItemDispose(99, true));
            Assert.AreEqual("Kind126_0", (string)peer.Received(84) ["record"]["Discarded"], "a sale is not a discard");
            GameState.SetLoadResult(3);
            Assert.IsTrue(session.SendSaveStateReport());
            Assert.AreEqual(3, (int)peer.Received(83) ["record"]["LoadResult"]);
            Assert.IsTrue(session.SendChat("hello", false));
            JObject chat = peer.Received(9);
            Assert.AreEqual(1007, (int)chat["room"], "the chat line carries the login's number");
            Assert.AreEqual("hello", (string)chat["record"]["Text"]);
            AssertPeerHappy();
        }

        // Only equipment with a serial is reported when it leaves the inventory; a used-up material is not.
        [Test]
        public void AnItemLeavingTheInventoryIsReportedWhenItIsEquipmentWithASerial()
        {
            LogIn();
            List<ItemInfo> items = GameState.GetCurrentCharacter().Items;
            var thrown = new ItemInfo { ItemType = 101010, Count = 1, Serial = 77 };
            var unserialled = new ItemInfo { ItemType = 101011, Count = 1 };
            var material = new ItemInfo { ItemType = 900020, Count = 3, Serial = 78 };
            var accessory = new ItemInfo { ItemType = 951001, Count = 1, Field7 = 0, Serial = 79 };
            items.AddRange(new[] { thrown, unserialled, material, accessory });
            ItemChangeAnswers.DisposeItem(session, thrown, false);
            ItemChangeAnswers.DisposeItem(session, unserialled, false);
            // Step 1 of the accessory's grade takes two materials: the third is used up too when the
            // answer comes back, and the accessory sold afterwards is reported as a sale.
            GameState.SetCurrency(1000);
            material.Count = 2;
            ItemChangeAnswers.ApplyEnchant(session,
                                           new EnchantItemAns { ItemType = 951001, EnchantLevel = 1,
                                                                Result = EnchantResult.Value1, ItemStat1 = 5,
                                                                ItemSerial = 80 },
                                           accessory, material);
            ItemChangeAnswers.DisposeItem(session, accessory, true);
            peer.Settle(300);
            CollectionAssert.AreEqual(new[] { "77 Kind126_1", "80 Kind126_0" },
                                      peer.All(84).Select(m => (long)m["record"]["ItemSerial"] + " " +
                                                               (string)m["record"]["Discarded"]));
            CollectionAssert.IsEmpty(items.Intersect(new[] { thrown, unserialled, material, accessory }));
            AssertPeerHappy();
        }

        [Test]
        public void TheProductListWaitsForTheConnectionAndAcknowledges()
        {
            AddRecords(1, 2);
            peer.On(79, 1, Login(1));
            peer.On(36, 1,
                    TestPeer.Message(37,
                                     new { Field1 = 0, SecondCurrency = 0, ThirdCurrency = 0, AckedSequence = 1,
                                           Products = new[] { new { ProductId = 4, Name = "p", BuyOnServer = false,
                                                                    Price = 1, SecondPrice = 0, ThirdPrice = 0 } } }));
            GameState.SetSavedSelection(-1);
            session = Make<ServerSession>();
            session.Port = peer.TcpPort;
            session.Host = "127.0.0.1";
            PlayerProbe.RunFrames(1, 0.02f);
            ProductListAns list = null;
            session.RequestProductListWhenConnected(a => list = a);
            Until(() => list != null, "the product list");
            Assert.AreEqual(4u, list.Products.Single().ProductId);
            Assert.AreEqual(2, peer.Received(36) ["record"]
                               ["Records"]
                               ["Records"]
                                   .Count());
            CollectionAssert.AreEqual(new[] { 2u }, GameState.GetRecordList().Select(r => r.Sequence));
        }

        [Test]
        public void AProductListWhoseConnectFailsIsAnsweredWithNone()
        {
            GameState.SetSavedSelection(-1);
            session = Make<ServerSession>();
            session.Host = "127.0.0.1";
            session.Port = 1;
            PlayerProbe.RunFrames(1, 0.02f);
            bool called = false;
            ProductListAns list = new ProductListAns();
            session.RequestProductListWhenConnected(a =>
                                                    {
                                                        called = true;
                                                        list = a;
                                                    });
            Until(() => called, "the callback");
            Assert.IsNull(list);
        }

        [Test]
        public void APutAwaySessionAskedToSendThePendingRecordsLogsNoError()
        {
            GameState.GetRecordList().Add(Record(1));
            StartSession();
            PlayerProbe.RunFrames(1, 0.02f);
            session.gameObject.active = false;
            using (var log = new Morvask.Testing.LogCapture())
            {
                session.StopPendingCoroutines();
                CollectionAssert.IsEmpty(log.ErrorLines);
            }
            Assert.AreEqual(1, GameState.GetRecordList().Count);
        }

        [Test]
        public void TheRegistrationsAreTheCataloguesAccountServerAnswers()
        {
            StartSession();
            PlayerProbe.RunFrames(1, 0.02f);
            var expected = MessageCatalogue.Entries
                               .Where(e => (e.Connection & MessageCatalogue.Connection.Account) != 0 &&
                                           (e.Direction == MessageCatalogue.Direction.In ||
                                            e.Direction == MessageCatalogue.Direction.Both))
                               .Select(e => (ushort)e.Id);
            CollectionAssert.AreEquivalent(expected, session.Dispatcher.Registered);
            CollectionAssert.AreEqual(new ushort[] { 80, 35, 37, 53, 65, 67, 9, 90, 92, 94 },
                                      session.Dispatcher.Registered);
        }

        [Test]
        public void ConnectedBuildersRefuseWithoutAConnection()
        {
            GameState.SetSavedSelection(-1);
            session = Make<ServerSession>();
            PlayerProbe.RunFrames(1, 0.02f);
            Assert.IsFalse(session.RequestEnchantItem(a => Assert.Fail(), new ItemInfo(), 0, false));
            Assert.IsFalse(session.SendChat("x", false));
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("Message 64 ")), log.Errors);
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("Message 9 ")), log.Errors);
        }
    }
}
