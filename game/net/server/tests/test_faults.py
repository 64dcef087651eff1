"""The game server against clients that misbehave: one that never reads, a flood of connections,
a kill in the middle of requests, requests for a device the connection did not log in, and a
store whose request fails half-way."""
import json
import os
import select
import signal
import socket
import sqlite3
import sys
import tempfile
import threading
import time
import unittest

import test_gameserver as base
import wire

game = base.game
sys.path.insert(0, os.path.dirname(base.SERVER))
import store  # noqa: E402


class FaultTests(base.RunningServer):
    def server_log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as source:
            return source.read()

    def product_list(self, connection):
        return connection.ask(36, game.ProductListReq(CharacterKind=1, Language=2), 37, "ProductListAns")

    def test_a_client_that_never_reads_holds_up_no_one_and_is_dropped(self):
        # On a loaded machine the flood may pause inside a packet: that is not what is tested here.
        self.restart(["--idle-seconds", "120"])
        slow = self.account(device="slow")
        slow.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        frame = wire.frame(36, game.ProductListReq(CharacterKind=1, Language=2).SerializePartialToString(), 0)
        stop, sent = threading.Event(), [0]

        def flood():
            # Answered, unread: its answers pile up on the server.
            try:
                while not stop.is_set():
                    slow.sock.sendall(frame)
                    sent[0] += 1
            except OSError:
                pass

        slow.sock.settimeout(None)
        flooding = threading.Thread(target=flood, daemon=True)
        flooding.start()
        # Until the slow client's buffers are full: the server stops reading it, or drops it.
        deadline, count = time.monotonic() + 10, -1
        while flooding.is_alive() and sent[0] != count and time.monotonic() < deadline:
            count = sent[0]
            time.sleep(0.5)
        try:
            fast = self.account(device="fast")
            # Answered at all: behind a client that blocks the server, each would wait for ever.
            fast.sock.settimeout(30)
            for _ in range(50):
                self.assertEqual(5, self.product_list(fast).SecondCurrency)
            deadline = time.monotonic() + 10
            while "dropped" not in self.server_log() and time.monotonic() < deadline:
                time.sleep(0.1)
            self.assertIn("dropped: ", self.server_log(), "the slow client is dropped with a log line")
        finally:
            stop.set()
            slow.sock.close()
            flooding.join(5)

    def test_a_flood_of_connections_leaves_the_port_serving(self):
        # Few descriptors, so that the flood runs the server out of them; caps above what it can open.
        self.restart(["--idle-seconds", "1"], descriptors=60)
        flood = []
        for _ in range(120):
            try:
                flood.append(socket.create_connection(("127.0.0.1", self.account_port), timeout=5))
            except OSError:
                break
        time.sleep(0.5)
        for sock in flood:
            sock.close()
        time.sleep(0.5)
        self.assertEqual(5, self.product_list(self.account()).SecondCurrency, "served after the flood")
        self.assertIn("accepting paused", self.server_log())

    def closed(self, socks, seconds):
        """Which of the connections the server ended within the seconds."""
        ended, deadline = set(), time.monotonic() + seconds
        while True:
            for sock in select.select([s for s in socks if s not in ended], [], [], 0.05)[0]:
                try:
                    if sock.recv(65536) == b"":
                        ended.add(sock)
                except ConnectionResetError:
                    ended.add(sock)
            if len(ended) == len(socks) or time.monotonic() > deadline:
                return [s in ended for s in socks]

    def test_a_connection_past_the_caps_takes_the_quietest_ones_place_and_a_loopback_address_counts_alone(self):
        # (caps, batches of (port, source address, count), the batch whose connections make room,
        # and how many of them), after a player logged in from 127.0.0.1 on the account and the game
        # port, whose connections count and stay.
        cases = [
            (
                "20 from one address",
                ["--max-connections", "100", "--max-per-address", "20"],
                [
                    ("account", "127.0.0.1", 15),
                    ("login", "127.0.0.1", 5),
                    ("login", "127.0.0.2", 5),
                    ("account", "127.9.8.7", 5),
                    ("account", "127.0.0.1", 5),
                ],
                0,
                7,
                "127.0.0.1/32 has 20 open",
            ),
            (
                "30 in all",
                ["--max-connections", "30", "--max-per-address", "100"],
                [("account", "127.0.0.1", 20), ("login", "127.0.0.5", 10), ("login", "127.0.0.1", 5)],
                0,
                7,
                "30 are open",
            ),
        ]
        for name, caps, batches, making_room, count, line in cases:
            with self.subTest(name):
                self.restart(caps)
                player = self.account()
                login = base.Connection(self.login_port)
                account_key = login.ask(
                    68,
                    game.LoginReq(LoginName="0123456789abcdef0123456789abcdef", Field3="device-2", DataVersion=1),
                    69,
                    "LoginAns",
                ).AccountKey
                login.close()
                playing = base.Connection(self.game_port)
                self.assertEqual(
                    0,
                    playing.ask(
                        70,
                        game.ReloginReq(
                            LoginName="0123456789abcdef0123456789abcdef", AccountKey=account_key, DataVersion=1
                        ),
                        69,
                        "LoginAns",
                    ).Result,
                )
                made = []
                for port, source, number in batches:
                    port = self.account_port if port == "account" else self.login_port
                    made.append(
                        [
                            socket.create_connection(("127.0.0.1", port), timeout=5, source_address=(source, 0))
                            for _ in range(number)
                        ]
                    )
                    # Each port accepts on its own: one batch is counted before the next comes.
                    time.sleep(0.3)
                closed = [self.closed(batch, 1.0 if n == making_room else 0) for n, batch in enumerate(made)]
                self.assertEqual(count, sum(closed[making_room]), "the oldest quiet ones closed for the newcomers")
                self.assertEqual(
                    [],
                    [n for n, batch in enumerate(closed) if n != making_room and any(batch)],
                    "every newcomer kept, and no other",
                )
                self.assertIn(line, self.server_log())
                self.assertEqual(5, self.product_list(player).SecondCurrency, "the player logged in kept")
                playing.ask(12, game.ConnectionCheck(ConnectionNo=0), 12, "ConnectionCheck")
                # A player still comes in, and is served, past the caps.
                self.assertEqual(5, self.product_list(self.account()).SecondCurrency, "served while they are open")
                for sock in sum(made, [player.sock, playing.sock]):
                    sock.close()

    def test_on_the_account_port_only_a_logged_in_session_stays_quiet_and_only_for_the_quiet_time(self):
        self.restart(["--idle-seconds", "2", "--quiet-seconds", "5"])
        # A whole packet, but no login: a connection check, which the account port does not handle.
        unlogged = base.Connection(self.account_port)
        unlogged.ask(12, game.ConnectionCheck(ConnectionNo=0))
        logged = self.account()
        self.assertEqual(
            [True, False],
            self.closed([unlogged.sock, logged.sock], 3.5),
            "idle past two seconds without a login: closed",
        )
        self.assertEqual([True], self.closed([logged.sock], 4.0), "quiet past five seconds: closed")
        self.assertIn("message 12 not handled", self.server_log())

    def test_a_connection_idle_at_any_point_of_its_conversation_is_closed_in_time(self):
        self.restart(["--idle-seconds", "3"])
        check = wire.frame(12, game.ConnectionCheck(ConnectionNo=0).SerializePartialToString(), 0)
        silent = socket.create_connection(("127.0.0.1", self.game_port), timeout=5)
        # One whole packet, answered, then nothing.
        answered = base.Connection(self.game_port)
        answered.ask(12, game.ConnectionCheck(ConnectionNo=0), 12, "ConnectionCheck")
        # A packet begun and never finished, however slowly its bytes trickle in.
        stopped = socket.create_connection(("127.0.0.1", self.game_port), timeout=5)
        lively = socket.create_connection(("127.0.0.1", self.game_port), timeout=5)
        idle = [silent, answered.sock, stopped]
        started, trickled = time.monotonic(), 0
        for at in range(4 * 6):
            if at % 4 == 0:
                lively.sendall(check)
                try:
                    stopped.sendall(check[trickled : trickled + 1])
                    trickled += 1
                except OSError:
                    pass
            self.assertEqual([False], self.closed([lively], 0.25), "a connection that keeps talking stays open")
        self.assertLess(trickled, len(check), "the slow packet was never whole")
        self.assertGreater(time.monotonic() - started, 5.0)
        self.assertEqual([True] * 3, self.closed(idle, 0), "idle past three seconds: closed")
        for sock in idle + [lively]:
            sock.close()
        self.assertIn("it was idle for", self.server_log())

    def test_an_account_session_that_has_spoken_may_stay_quiet_between_requests(self):
        # Its protocol has no keep-alive: the client asks only when the player does something.
        self.restart(["--idle-seconds", "2"])
        spoken = self.account()
        silent = socket.create_connection(("127.0.0.1", self.account_port), timeout=5)
        stopped = socket.create_connection(("127.0.0.1", self.account_port), timeout=5)
        stopped.sendall(
            wire.frame(36, game.ProductListReq(CharacterKind=1, Language=2).SerializePartialToString(), 0)[:5]
        )
        self.assertEqual(
            [False, True, True],
            self.closed([spoken.sock, silent, stopped], 5.0),
            "the session between requests open; one never spoken, or stopped inside a packet, closed",
        )
        self.assertEqual(5, self.product_list(spoken).SecondCurrency, "and answered after its quiet")
        # After another quiet, a request whose bytes come in two parts a second apart: its stall
        # counts from its first byte, not from the last answer.
        time.sleep(3.0)
        request = wire.frame(
            36, game.ProductListReq(CharacterKind=1, Language=2).SerializePartialToString(), spoken.sequence
        )
        spoken.sock.sendall(request[:5])
        time.sleep(1.0)
        spoken.sock.sendall(request[5:])
        answer = wire.read_packet(spoken.sock)
        self.assertEqual(37, answer and answer[0], "the slow request answered, not its session closed")
        for sock in (spoken.sock, silent, stopped):
            sock.close()

    def test_a_kill_amid_requests_leaves_each_request_whole(self):
        # Floors cleared as fast as they come, so that each request changes its ranking row.
        self.restart(["--least-floor-seconds", "0"])
        account = self.account()
        account.ask(
            75,
            game.RankRangeReq(Board=0, FirstRank=1, LastRank=1, CharValue=0, CharacterKind=1, Flag=False, Language=2),
            76,
            "RankRangeAns",
        )

        # Each request names the character anew and ranks its next tower floor: a device row and a
        # ranking row, of which the board keeps the device's last three names.
        def profile(floor, answer=True):
            request = game.ProfileReq(
                CharacterNumber=1, CharacterName="N%d" % floor, CharacterKind=1, Value=floor * 1000, Language=2
            )
            return account.ask(77, request, 78 if answer else None, "ProfileAns")

        for floor in range(1, 101):
            profile(floor)
        for floor in range(101, 600):
            profile(floor, answer=False)
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(10)
        self.process.stdout.close()
        records = self.records()
        device = records["devices"]["device-1"]
        floor = int(device["characters"]["1"]["name"][1:])
        self.assertEqual(floor, device["tower_floor"], "the device's name and its floor came together")
        self.assertGreaterEqual(floor, 100, "every answered request is kept")
        self.assertEqual(
            {"1+N%d+2+0" % f: f * 1000 for f in range(floor - 2, floor + 1)},
            records["rankings"]["0"],
            "no ranking without its request's name, none lost before it",
        )
        self.start()

    def test_new_device_rows_are_bounded_by_connection_and_by_address(self):
        self.restart(["--new-devices", "3"])
        first = self.account(device="made-1")
        first.ask(79, base.session_login("made-2"))
        self.assertTrue(base.closed_without_answer(first), "one connection makes one device")
        for device in ("made-2", "made-3"):
            self.account(device=device).close()
        for device in ("made-4", "made-5"):
            with self.subTest(device):
                stranger = base.Connection(self.account_port)
                stranger.ask(79, base.session_login(device))
                self.assertTrue(base.closed_without_answer(stranger), "the address has made its three")
        self.account(device="made-2").close()
        self.assertEqual({"made-1", "made-2", "made-3"}, set(self.records()["devices"]), "a device known logs in still")
        self.assertIn("message 79 refused: a new device beyond what 127.0.0.0/8 may make", self.server_log())

    def test_requests_act_only_for_the_logged_in_device(self):
        owner = self.account(device="owner")
        owner.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")
        intruder = self.account(device="intruder")
        nobody = base.Connection(self.account_port)
        requests = [
            (
                "a purchase",
                34,
                game.ProductBuyReq(DeviceId="owner", ProductId=2001, CharacterKind=1, CharacterNumber=1, Level=1),
                35,
                "ProductBuyAns",
                2,
            ),
            (
                "an enchant",
                64,
                game.EnchantItemReq(
                    DeviceId="owner", ItemType=101010, EnchantLevel=0, Field10=True, ItemStat1=31, ItemStat2=35
                ),
                65,
                "EnchantItemAns",
                2,
            ),
            (
                "a composition",
                66,
                game.ComposeItemReq(DeviceId="owner", ItemType=900021, Field5=True),
                67,
                "ComposeItemAns",
                4,
            ),
        ]
        before = self.records()["devices"]["owner"]
        for name, ident, request, answer, kind, result in requests:
            for connection, who in ((intruder, "another device's login"), (nobody, "no login")):
                with self.subTest(name, who=who):
                    self.assertEqual(result, connection.ask(ident, request, answer, kind).Result, "refused")
        for ident, request, answer, kind in (
            (93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns"),
            (89, game.BuyTowerKeyReq(Price=6), 90, "BuyTowerKeyAns"),
        ):
            self.assertNotEqual(1, getattr(nobody.ask(ident, request, answer, kind), "Result", 0), "refused")
        # An upload or a product list has no failure result, and any answer would be taken as done:
        # refused, it ends the connection.
        upload = game.RecordSyncReq(
            DeviceId="owner",
            SecondCurrency=0,
            Records=[game.PendingRecord(Kind=0, CharacterNumber=1, CharacterKind=1, Level=1, Sequence=9)],
        )
        for name, connection, ident, request in (
            ("a record upload", intruder, 52, upload),
            ("a record upload", nobody, 52, upload),
            (
                "a product list",
                base.Connection(self.account_port),
                36,
                game.ProductListReq(CharacterKind=1, Language=2),
            ),
        ):
            with self.subTest(name, who="no login" if connection is not intruder else "another device's login"):
                connection.ask(ident, request)
                self.assertTrue(base.closed_without_answer(connection))
        # Answered in order: what came before the owner's own request was refused.
        self.assertEqual(15, self.product_list(owner).SecondCurrency)
        self.assertEqual(before, self.records()["devices"]["owner"], "the owner's device is untouched")
        self.assertEqual(
            0, self.product_list(self.account(device="intruder")).AckedSequence, "nor was the upload the intruder's own"
        )

    def test_a_record_numbered_past_the_next_is_refused_and_later_ones_still_charged(self):
        account = self.account()

        def upload(sequence):
            # A new save's 5 gems; a continue costs the configuration's 4.
            balance = self.records()["devices"]["device-1"]["second_currency"]
            return account.ask(
                52,
                game.RecordSyncReq(
                    DeviceId="device-1",
                    SecondCurrency=balance,
                    Records=[
                        game.PendingRecord(
                            Kind=0,
                            CharacterNumber=1,
                            CharacterKind=1,
                            Level=1,
                            Sequence=sequence,
                            ContinueDetail=game.ContinueRecordInfo(StageNumber=101, PlayMode=0),
                        )
                    ],
                ),
                53,
                "RecordSyncAns",
            ).AckedSequence

        cases = [
            ("the largest number", 0xFFFFFFFF, 0, 5),
            ("one far past the next", 1 << 20, 0, 5),
            ("the next one", 1, 1, 1),
        ]
        for name, sequence, acknowledged, balance in cases:
            with self.subTest(name):
                self.assertEqual(acknowledged, upload(sequence))
                self.assertEqual(balance, self.records()["devices"]["device-1"]["second_currency"])
        self.assertIn("record 4294967295 refused: the next is 0", self.server_log())

    def test_an_enchant_of_stats_no_such_item_holds_is_refused_and_charges_nothing(self):
        account = self.account()
        # Item 101010 is a weapon of 31 to 35 (a drop rolls its low end up to 34).
        cases = [
            ("a low end past the table's", 4000000000, 35, 2),
            ("a high end past it", 31, 4000000000, 2),
            ("a low end below it", 1, 35, 2),
            ("the table's own", 31, 35, None),
        ]
        for name, low, high, result in cases:
            with self.subTest(name):
                answer = account.ask(
                    64,
                    game.EnchantItemReq(
                        DeviceId="device-1",
                        ItemType=101010,
                        EnchantLevel=0,
                        ItemSerial=5,
                        Field10=True,
                        ItemStat1=low,
                        ItemStat2=high,
                    ),
                    65,
                    "EnchantItemAns",
                )
                if result is None:
                    self.assertIn(answer.Result, (1, 5), "enchanted or failed, and charged")
                    self.assertLess(self.product_list(account).SecondCurrency, 5)
                else:
                    self.assertEqual(result, answer.Result)
                    self.assertEqual(5, self.product_list(account).SecondCurrency, "nothing charged")
        self.assertIn(
            "enchant of item 101010 refused: its stats [4000000000, 35] are not 31 to 36 at level 0", self.server_log()
        )

    def test_a_refused_request_gets_the_protocols_failure_result(self):
        self.account(device="owner").close()
        intruder = self.account(device="intruder")
        nobody = base.Connection(self.account_port)
        cases = [
            (
                "a purchase for another device",
                intruder,
                34,
                game.ProductBuyReq(DeviceId="owner", ProductId=3201, CharacterKind=1, CharacterNumber=1, Level=1),
                35,
                "ProductBuyAns",
                lambda a: (a.Result, a.ProductId) == (2, 3201),
            ),
            (
                "an enchant for another device",
                intruder,
                64,
                game.EnchantItemReq(
                    DeviceId="owner",
                    ItemType=101010,
                    EnchantLevel=0,
                    ItemSerial=9,
                    Field10=True,
                    ItemStat1=31,
                    ItemStat2=35,
                ),
                65,
                "EnchantItemAns",
                lambda a: (a.Result, a.ItemType, a.ItemSerial) == (2, 101010, 9),
            ),
            (
                "a composition for another device",
                intruder,
                66,
                game.ComposeItemReq(DeviceId="owner", ItemType=900021, Field5=True),
                67,
                "ComposeItemAns",
                lambda a: (a.Result, a.ItemType) == (4, 900021),
            ),
            (
                "a purchase before the login",
                nobody,
                34,
                game.ProductBuyReq(ProductId=3201, CharacterKind=1, CharacterNumber=1, Level=1),
                35,
                "ProductBuyAns",
                lambda a: a.Result == 2,
            ),
            (
                "tower keys before the login",
                nobody,
                89,
                game.BuyTowerKeyReq(Price=3),
                90,
                "BuyTowerKeyAns",
                lambda a: a.Result == 3,
            ),
            (
                "a gift before the login",
                nobody,
                93,
                game.OpRecvGiftReq(GiftId=1),
                94,
                "OpRecvGiftAns",
                lambda a: (a.Field1, a.Success) == (1, False),
            ),
        ]
        for name, connection, ident, request, answer_id, kind, check in cases:
            with self.subTest(name):
                self.assertTrue(check(connection.ask(ident, request, answer_id, kind)))
        self.assertEqual(5, self.product_list(self.account(device="owner")).SecondCurrency, "the owner's own untouched")

    def test_a_request_without_a_failure_result_that_cannot_be_stored_ends_its_connection(self):
        # Four requests whose answer the device keeps (records acknowledged, a report taken, a login)
        # and which the protocol gives no failure result: each is sent while another holds the
        # store's write lock, so that its changes cannot be written, as on a full disk.
        continued = game.PendingRecord(
            Kind=0,
            CharacterNumber=1,
            CharacterKind=1,
            Level=1,
            Sequence=0,
            ContinueDetail=game.ContinueRecordInfo(StageNumber=1, PlayMode=0),
        )
        cases = [
            (
                "a record sync",
                self.account(),
                52,
                game.RecordSyncReq(DeviceId="device-1", SecondCurrency=5, Records=[continued]),
            ),
            (
                "a product list carrying records",
                self.account(),
                36,
                game.ProductListReq(
                    CharacterKind=1,
                    Language=2,
                    Records=game.RecordSyncReq(DeviceId="device-1", SecondCurrency=5, Records=[continued]),
                ),
            ),
            (
                "a character report",
                self.account(),
                91,
                game.CharacterReportReq(
                    Currency=0,
                    SecondCurrency=5,
                    ThirdCurrency=10,
                    Characters=[game.CharacterReport(Level=3, Kind=1, Field3=0, Field4=0, InventoryCapacity=20)],
                ),
            ),
            ("a new device's login", base.Connection(self.account_port), 79, base.session_login("device-2")),
        ]
        held = sqlite3.connect(self.state, isolation_level=None)
        held.execute("BEGIN IMMEDIATE")
        try:
            for _, connection, ident, request in cases:
                connection.sock.settimeout(30)
                connection.ask(ident, request)
            for name, connection, _, _ in cases:
                with self.subTest(name):
                    self.assertTrue(base.closed_without_answer(connection), "ended, to be asked again at the next")
        finally:
            held.execute("ROLLBACK")
            held.close()
        self.assertEqual(5, self.product_list(self.account()).SecondCurrency, "no continue charged")
        self.assertEqual({"device-1"}, set(self.records()["devices"]))

    def restart(self, options, descriptors=None):
        self.stop()
        self.options = options
        self.start(descriptors)


class StoreTests(unittest.TestCase):
    """The store's transactions on a file of a test's own."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.path = os.path.join(self.folder, "state.db")
        self.store = store.Store(self.path)
        with self.store.transaction():
            self.store.row("devices", "d", lambda: {"second_currency": 5})
            self.store.row("rankings", "0", dict)["a"] = 1

    def tearDown(self):
        self.store.close()
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        os.rmdir(self.folder)

    def stored(self):
        with sqlite3.connect(self.path) as database:
            return {
                (kind, key): json.loads(body)
                for kind, key, body in database.execute("SELECT kind, key, body FROM rows")
            }

    def test_a_request_that_fails_leaves_neither_memory_nor_file_changed(self):
        def spend_and_fail():
            self.store.row("devices", "d")["second_currency"] -= 5
            self.store.row("rankings", "0")["a"] = 2
            self.store.row("accounts", "new", dict)
            raise LookupError("refused half-way")

        def spend_and_fail_to_store():
            self.store.row("devices", "d")["second_currency"] -= 5
            self.store.row("rankings", "0")["a"] = 2
            self.store.database.execute("PRAGMA query_only = 1")

        for name, request in (
            ("the request fails", spend_and_fail),
            ("the store refuses the write", spend_and_fail_to_store),
        ):
            with self.subTest(name):
                with self.assertRaises((LookupError, sqlite3.Error)):
                    with self.store.transaction():
                        request()
                self.store.database.execute("PRAGMA query_only = 0")
                self.assertEqual({"second_currency": 5}, self.store.state["devices"]["d"])
                self.assertEqual({"a": 1}, self.store.state["rankings"]["0"])
                self.assertNotIn("new", self.store.state["accounts"])
                self.assertEqual({("devices", "d"): {"second_currency": 5}, ("rankings", "0"): {"a": 1}}, self.stored())

    def test_a_request_the_store_cannot_write_gets_the_protocols_failure_result(self):
        import gameserver

        records = gameserver.Records(os.path.join(self.folder, "server.db"))
        self.addCleanup(records.close)
        server = gameserver.Server(
            game,
            records,
            [{"ProductId": 3201, "BuyOnServer": True, "SecondPrice": 5, "Goods": [{"Kind": 110000, "Amount": 1}]}],
        )
        with records.transaction():
            records.device("d", create=True)
        sent = []
        session = {
            "out": type("Out", (), {"put": lambda _, data: sent.append(data)})(),
            "sequence": 0,
            "device": "d",
            "account": None,
            "token": "t",
        }
        # As a full disk does: the write is refused when the request commits.
        records.database.execute("PRAGMA query_only = 1")
        server.request(
            server.on_product_buy,
            session,
            game.ProductBuyReq(
                DeviceId="d", ProductId=3201, CharacterKind=1, CharacterNumber=1, Level=1
            ).SerializePartialToString(),
            34,
        )
        records.database.execute("PRAGMA query_only = 0")
        self.assertEqual(1, len(sent))
        self.assertEqual(35, wire.parse_header(sent[0][: wire.HEADER])[3])
        answer = game.ProductBuyAns()
        answer.ParseFromString(sent[0][wire.HEADER :])
        self.assertEqual((2, 3201), (answer.Result, answer.ProductId), "refused, not a purchase the store lost")
        self.assertEqual(5, records.state["devices"]["d"]["second_currency"], "and nothing charged")

    def test_a_full_disk_is_told_as_such_and_leaves_memory_as_the_file(self):
        pages = self.store.database.execute("PRAGMA page_count").fetchone()[0]
        self.store.database.execute("PRAGMA max_page_count = %d" % pages)
        with self.assertRaises(sqlite3.Error) as raised:
            with self.store.transaction():
                self.store.row("devices", "d")["second_currency"] = 3
                self.store.row("rankings", "0")["b"] = "x" * 100000
        self.assertEqual("database or disk is full", str(raised.exception), "the write's own error, no rollback's")
        self.assertIn("no space left", store.described(self.path, raised.exception))
        self.assertEqual({"second_currency": 5}, self.store.state["devices"]["d"])
        self.assertEqual({("devices", "d"): {"second_currency": 5}, ("rankings", "0"): {"a": 1}}, self.stored())

    def test_a_store_that_cannot_be_used_says_why(self):
        def read_only():
            database = sqlite3.connect(self.path)
            database.execute("PRAGMA query_only = 1")
            database.execute("DELETE FROM rows")

        def damaged():
            with open(os.path.join(self.folder, "damaged.db"), "wb") as target:
                target.write(b"SQLite format 3\x00" + bytes(range(256)) * 16)
            store.Store(os.path.join(self.folder, "damaged.db"))

        for name, fault, said in (
            ("read-only", read_only, "cannot be written (a read-only file or file system)"),
            ("not a store", damaged, "is not a game server store"),
        ):
            with self.subTest(name):
                try:
                    fault()
                    self.fail("no error")
                except store.StateError as error:
                    message = str(error)
                except sqlite3.Error as error:
                    message = store.described(self.path, error)
                self.assertIn(said, message)

    def test_a_request_s_rows_are_stored_together(self):
        with self.store.transaction():
            self.store.row("devices", "d")["second_currency"] = 3
            self.store.row("rankings", "0")["b"] = 4
        self.assertEqual({("devices", "d"): {"second_currency": 3}, ("rankings", "0"): {"a": 1, "b": 4}}, self.stored())
        self.assertEqual(0o600, os.stat(self.path).st_mode & 0o777)


if __name__ == "__main__":
    unittest.main()
