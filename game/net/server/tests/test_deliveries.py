"""Every purchase, claim, enchant, composition and tower key delivered once: a player killed at
the commit (the answer read, nothing acknowledged) finds the goods in its gift list at the next
login, a charge only an answer carried is paid back when that answer never went out, an
acknowledged delivery never comes again, a request sent again is answered as before and charged
once, and a server killed between the commit and the answer lists every charge it kept."""
import signal

import test_gameserver as base
import store  # noqa: E402 - beside the server, which the base module puts on the path

game = base.game
HELMET, HELMET_PRICE = 3201, 5


class DeliveryTests(base.RunningServer):
    def setUp(self):
        super().setUp()
        self.sequence = 0

    def login(self):
        """The account conversation, its gift list as the login's character report gets it."""
        account = self.account()
        gifts = account.ask(
            91, game.CharacterReportReq(Currency=0, SecondCurrency=0, ThirdCurrency=0), 92, "GiftListAns"
        )
        return account, {g.GiftId: [(x.Kind, x.Amount) for x in g.Goods] for g in gifts.Gifts}

    def acknowledge(self, account, number):
        """The delivered record the game saves with what it took, beside the balance the server holds."""
        account.ask(
            52,
            game.RecordSyncReq(
                DeviceId="device-1",
                SecondCurrency=self.balance(),
                Records=[
                    game.PendingRecord(
                        Kind=2, CharacterNumber=1, CharacterKind=1, Level=1, Sequence=self.sequence, Delivery=number
                    )
                ],
            ),
            53,
            "RecordSyncAns",
        )
        self.sequence += 1

    def buy(self, account, time="2026-12-30 22:00:00.001"):
        return account.ask(
            34,
            game.ProductBuyReq(
                DeviceId="device-1", ProductId=HELMET, CharacterKind=1, CharacterNumber=1, Level=1, RequestTime=time
            ),
            35,
            "ProductBuyAns",
        )

    def balance(self):
        return self.records()["devices"]["device-1"]["second_currency"]

    def claimed_welcome_gift(self):
        account, gifts = self.login()
        self.assertEqual({1: [(166, 10)]}, gifts)
        account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")
        self.acknowledge(account, 1)
        return account

    def test_a_purchase_never_taken_comes_in_the_next_gift_list_until_acknowledged(self):
        account = self.claimed_welcome_gift()
        bought = self.buy(account)
        self.assertEqual(1, bought.Result)
        number = bought.Field7
        self.assertNotEqual(0, number, "the answer names its delivery")
        # The player is killed at the commit: the answer came, nothing was saved or acknowledged.
        account.close()
        account, gifts = self.login()
        self.assertEqual({number: [(110000, 1)]}, gifts, "the helmet comes again, and the claimed gift does not")
        claim = account.ask(93, game.OpRecvGiftReq(GiftId=number), 94, "OpRecvGiftAns")
        self.assertEqual(
            (number, True, [(110000, 1)]), (claim.Field1, claim.Success, [(g.Kind, g.Amount) for g in claim.Goods])
        )
        account.close()
        account, gifts = self.login()
        self.assertEqual([number], list(gifts), "until the device acknowledges it")
        self.acknowledge(account, number)
        account.close()
        self.assertEqual({}, self.login()[1], "then never again")
        self.assertEqual(15 - HELMET_PRICE, self.balance(), "paid once")

    def test_a_request_sent_again_is_answered_as_before_and_charged_once(self):
        account = self.claimed_welcome_gift()
        first = self.buy(account)
        again = self.buy(account)
        self.assertEqual(first, again)
        self.assertEqual(15 - HELMET_PRICE, self.balance())
        other = self.buy(account, time="2026-12-30 22:00:00.002")
        self.assertNotEqual(first.Field7, other.Field7, "a purchase of another time is another")
        self.assertEqual(15 - 2 * HELMET_PRICE, self.balance())
        self.acknowledge(account, first.Field7)
        account.close()
        account, gifts = self.login()
        self.assertEqual([other.Field7], list(gifts))

    def test_a_purchase_whose_answer_was_lost_comes_at_the_next_login_without_a_report(self):
        account = self.claimed_welcome_gift()
        number = self.buy(account).Field7
        account.close()
        account = self.account()
        self.assertEqual(
            {number: [(110000, 1)]},
            {g.GiftId: [(x.Kind, x.Amount) for x in g.Goods] for g in account.handed_over.Gifts},
            "listed as the login is answered",
        )
        self.acknowledge(account, number)
        account.close()
        self.assertEqual([], list(self.account().handed_over.Gifts), "and not once acknowledged")

    def test_a_charge_only_its_answer_delivered_is_paid_back_only_when_the_answer_never_went_out(self):
        account = self.claimed_welcome_gift()
        requests = [
            ("tower keys", 89, game.BuyTowerKeyReq(Price=3), 90, "BuyTowerKeyAns", "Field2"),
            (
                "a composition",
                66,
                game.ComposeItemReq(DeviceId="device-1", ItemType=900021, Field5=True),
                67,
                "ComposeItemAns",
                "Field1",
            ),
            (
                "an enchant",
                64,
                game.EnchantItemReq(
                    DeviceId="device-1",
                    ItemType=101010,
                    EnchantLevel=0,
                    ItemSerial=7,
                    Field10=True,
                    ItemStat1=31,
                    ItemStat2=35,
                    RequestTime="t",
                ),
                65,
                "EnchantItemAns",
                "Field1",
            ),
        ]
        for name, ident, request, answer_id, kind, field in requests:
            with self.subTest(name, answer="read"):
                before = self.balance()
                answer = account.ask(ident, request, answer_id, kind)
                self.assertNotEqual(0, getattr(answer, field), "the answer names its delivery")
                self.assertLess(self.balance(), before, "charged")
                charged = self.balance()
                # A device that read the answer and never uploads its delivered record.
                account.close()
                account, gifts = self.login()
                self.assertEqual({}, gifts, "nothing to list")
                self.assertEqual(charged, self.balance(), "an answer that went out is never paid back")
                self.acknowledge(account, getattr(answer, field))
            with self.subTest(name, answer="never sent"):
                before = self.balance()
                if ident == 64:
                    request.RequestTime = "t2"
                # A damaged packet behind the request ends the connection before its answer is stored.
                damaged = bytearray(base.wire.frame(ident, request.SerializePartialToString(), account.sequence + 1))
                damaged[-1] ^= 0xFF
                account.sock.sendall(
                    base.wire.frame(ident, request.SerializePartialToString(), account.sequence) + bytes(damaged)
                )
                self.assertTrue(base.closed_without_answer(account), "the answer never went out")
                account.close()
                for _ in range(100):
                    if any(e.get("unsent") for e in self.records()["devices"]["device-1"].get("deliveries", [])):
                        break
                    base.time.sleep(0.05)
                self.assertLess(self.balance(), before, "charged")
                account = self.account()
                self.assertEqual(before, self.balance(), "paid back at the next login")
                self.assertEqual([], self.records()["devices"]["device-1"].get("deliveries"), "and done with")

    def test_a_server_killed_between_commit_and_answer_lists_every_charge_it_kept(self):
        self.claimed_welcome_gift().close()
        for round_ in range(8):
            with self.subTest(round=round_):
                self.set_balance(15)
                account = self.login()[0]
                # Three purchases go out at once; the server dies before, while or after answering.
                for number in range(3):
                    account.sock.sendall(
                        base.wire.frame(
                            34,
                            game.ProductBuyReq(
                                DeviceId="device-1",
                                ProductId=HELMET,
                                CharacterKind=1,
                                CharacterNumber=1,
                                Level=1,
                                RequestTime="round %d buy %d" % (round_, number),
                            ).SerializePartialToString(),
                            number,
                        )
                    )
                if round_ % 2:
                    account.sock.recv(1)
                self.process.send_signal(signal.SIGKILL)
                self.process.wait(10)
                self.process.stdout.close()
                account.close()
                self.start()
                charges = (15 - self.balance()) // HELMET_PRICE
                account, gifts = self.login()
                self.assertEqual(
                    [[(110000, 1)]] * charges, list(gifts.values()), "each charge kept has its goods listed"
                )
                for number in gifts:
                    self.acknowledge(account, number)
                account.close()

    def test_a_gift_list_too_long_for_one_answer_comes_a_page_at_a_time(self):
        self.claimed_welcome_gift().close()
        self.stop()
        records = store.Store(self.state)
        with records.transaction():
            device = records.row("devices", "device-1")
            # Deliveries of connections long gone, each an equipment piece of its own serial.
            device["deliveries"] = [
                {
                    "number": 10 + n,
                    "connection": "gone",
                    "ident": 35,
                    "answer": "",
                    "goods": [{"Kind": 110000, "Amount": 1, "Serial": 100000 + n}],
                }
                for n in range(1600)
            ]
        records.close()
        self.start()
        handed = []
        for _ in range(10):
            account, gifts = self.login()
            if not gifts:
                break
            self.assertFalse(set(gifts) & set(handed), "a page holds what the pages before did not")
            handed += gifts
            # The device takes the page and acknowledges each delivery, as the game does once saved.
            account.ask(
                52,
                game.RecordSyncReq(
                    DeviceId="device-1",
                    SecondCurrency=self.balance(),
                    Records=[
                        game.PendingRecord(
                            Kind=2,
                            CharacterNumber=1,
                            CharacterKind=1,
                            Level=1,
                            Sequence=self.sequence + n,
                            Delivery=number,
                        )
                        for n, number in enumerate(gifts)
                    ],
                ),
                53,
                "RecordSyncAns",
            )
            self.sequence += len(gifts)
            account.close()
        self.assertEqual(list(range(10, 1610)), sorted(handed), "every delivery handed over, in a few pages")

    def set_balance(self, balance):
        """The device's balance set between rounds, the server stopped."""
        self.stop()
        records = store.Store(self.state)
        with records.transaction():
            records.row("devices", "device-1")["second_currency"] = balance
        records.close()
        self.start()


if __name__ == "__main__":
    import unittest

    unittest.main()
