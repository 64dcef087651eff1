"""The game server spoken to as the client speaks: framed protobuf records over its three ports,
its state file read back between the steps and across a restart."""
import asyncio
import hashlib
import io
import json
import math
import os
import re
import resource
import shutil
import socket
import sqlite3
import stat
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gameserver.py")
RECORDS = os.environ.get("GAMESERVER_RECORDS", os.path.dirname(SERVER))
CONFIG = os.path.join(os.path.dirname(SERVER), "..", "..", "data", "content", "GameConfig.txt")
SKILLS = os.path.join(os.path.dirname(SERVER), "..", "..", "tables", "skills.txt")
MONSTER_TABLES = os.path.join(os.path.dirname(SERVER), "..", "..", "tables", "monsters.txt")
sys.path.insert(0, os.path.dirname(SERVER))
sys.path.insert(0, RECORDS)
import battle  # noqa: E402
import gameserver  # noqa: E402
import proof  # noqa: E402
import records_pb2 as game  # noqa: E402
import wire  # noqa: E402


class Connection:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.sequence = 0

    def ask(self, ident, record, answer_id=None, answer_type=None):
        self.sock.sendall(wire.frame(ident, record.SerializePartialToString(), self.sequence))
        self.sequence += 1
        if answer_id is None:
            return None
        ident, _, payload = wire.read_packet(self.sock)
        assert ident == answer_id, "answer %d, expected %d" % (ident, answer_id)
        answer = getattr(game, answer_type)()
        answer.ParseFromString(payload)
        return answer

    def log_in(self, request):
        """The account login's answer, and the gift list of goods handed over before and never
        taken that follows it."""
        answer = self.ask(79, request, 80, "SessionLoginAns")
        ident, _, payload = wire.read_packet(self.sock)
        assert ident == 92, "a gift list after the login's answer, not %d" % ident
        gifts = game.GiftListAns()
        gifts.ParseFromString(payload)
        return answer, gifts

    def close(self):
        self.sock.close()


def user_key(device):
    """The user key a test's device keeps: one of its own for each device."""
    return hashlib.sha256(device.encode("utf-8")).hexdigest()[:32]


last_proof_ms = 0


def session_login(device, name="Arin", number=1, key=None, at_ms=None, bare=False):
    """The account server's login as the game sends it: its proof made with the user key (the
    device's own unless another is named), which it carries to bind a device no server has bound;
    bare, the device id alone. Each proof is later than the last, as the game makes them."""
    global last_proof_ms
    if at_ms is None:
        last_proof_ms = at_ms = max(int(time.time() * 1000), last_proof_ms + 1)
    key = key or user_key(device)
    return game.SessionLoginReq(
        DeviceId=device,
        CharacterName=name,
        CharacterNumber=number,
        CharacterKind=1,
        Field5=True,
        Language=2,
        Field8=1,
        Proof=None if bare else proof.session_proof(key, device, at_ms),
        Binding=None if bare else key,
    )


def closed_without_answer(connection):
    """True when the server ends the connection and sends nothing."""
    return connection.sock.recv(1) == b""


class RunningServer(unittest.TestCase):
    """A server on free ports with its state in a fresh folder, for each test."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.state = os.path.join(self.folder, "server", "state.db")
        self.options = []
        self.start()

    def start(self, descriptors=None):
        """The server on the test's store, its log in the test's folder; with that many file
        descriptors at most, when given."""

        def limit():
            resource.setrlimit(resource.RLIMIT_NOFILE, (descriptors, descriptors))

        self.log_path = os.path.join(self.folder, "server.log")
        with open(self.log_path, "a", encoding="utf-8") as log:
            self.process = subprocess.Popen(
                [
                    sys.executable,
                    SERVER,
                    "--state",
                    self.state,
                    "--records",
                    RECORDS,
                    "--login-port",
                    "0",
                    "--game-port",
                    "0",
                    "--account-port",
                    "0",
                ]
                + self.options,
                stdin=subprocess.PIPE,
                stdout=subprocess.PIPE,
                stderr=log,
                text=True,
                preexec_fn=limit if descriptors else None,
            )
        words = self.process.stdout.readline().split()
        self.assertEqual("ports", words[0])
        self.login_port, self.game_port, self.account_port = (int(w) for w in words[1:])

    def stop(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.close()
        self.assertEqual(0, self.process.wait(10))
        self.process.stdout.close()

    def tearDown(self):
        if self.process.poll() is None:
            self.stop()
        shutil.rmtree(self.folder)

    def restart_with_wave(self, without=(), **changes):
        """The server started again on the wave file with those values changed and those keys left out."""
        with open(os.path.join(os.path.dirname(SERVER), "wave.json"), encoding="utf-8") as source:
            wave = dict(json.load(source), **changes)
        path = os.path.join(self.folder, "wave.json")
        with open(path, "w", encoding="utf-8") as target:
            json.dump({key: value for key, value in wave.items() if key not in without}, target)
        self.stop()
        self.options = ["--wave", path]
        self.start()

    def refused_start(self, *options):
        """A server's start on its own store with those options, which it ends at once: its log."""
        process = subprocess.run(
            [sys.executable, SERVER, "--state", os.path.join(self.folder, "other.db"), "--records", RECORDS]
            + ["--login-port", "0", "--game-port", "0", "--account-port", "0"]
            + list(options),
            capture_output=True,
            text=True,
            timeout=10,
            stdin=subprocess.DEVNULL,
        )
        self.assertEqual(1, process.returncode, process.stderr)
        self.assertNotIn("Traceback", process.stderr)
        return process.stderr

    def refused_files(self, option, what, cases):
        """Each case's content, a text or JSON, in a file the option names: the server's start
        refuses it, telling what file cannot be read and the words of the case."""
        path = os.path.join(self.folder, "refused")
        for name, content, words in cases:
            with self.subTest(name):
                with open(path, "w", encoding="utf-8") as target:
                    target.write(content if isinstance(content, str) else json.dumps(content))
                log = self.refused_start(option, path)
                self.assertIn("%s %s cannot be read" % (what, path), log)
                self.assertIn(words, log)

    def records(self):
        """The store as the server's --dump prints it, read while the server runs."""
        dumped = subprocess.run(
            [sys.executable, SERVER, "--state", self.state, "--dump"],
            capture_output=True,
            text=True,
            timeout=10,
            check=True,
        )
        return json.loads(dumped.stdout)

    def bound(self, key="0123456789abcdef0123456789abcdef", device="device-1"):
        """(user key, device) once the login server has bound the device to the key."""
        login = Connection(self.login_port)
        self.assertEqual(
            0,
            login.ask(68, game.LoginReq(LoginName=key, Field3=device, DataVersion=1, Field5=1), 69, "LoginAns").Result,
        )
        login.close()
        return key, device

    def account(
        self, device="device-1", name="Arin", number=1, key=None, notices=("notice_welcome", "notice_maintenance")
    ):
        """The account conversation logged in for the device, told the notices; with the user key
        the device was bound to, its login proves it."""
        connection = Connection(self.account_port)
        answer, connection.handed_over = connection.log_in(session_login(device, name, number, key))
        self.assertEqual(1, answer.ServerNumber)
        self.assertEqual(list(notices), list(answer.Texts), "the notice board's texts")
        return connection


class InputTests(unittest.TestCase):
    """The starter's lines reach the loop; the loop may end on "quit" before the reader meets the
    input's end, which then has no one to tell."""

    def test_the_lines_reach_the_loop_and_a_closed_loop_ends_the_reader_quietly(self):
        loop = asyncio.new_event_loop()
        lines = asyncio.Queue()
        gameserver.read_input(io.StringIO("release\nquit\n"), loop, lines)

        async def taken():
            return [await lines.get() for _ in range(3)]

        heard = loop.run_until_complete(taken())
        self.assertEqual(["release", "quit", None], heard)
        loop.close()
        gameserver.read_input(io.StringIO("quit\n"), loop, asyncio.Queue())


class GameServerTests(RunningServer):
    def test_the_end_of_its_input_pipe_ends_the_server_as_quit_does(self):
        self.process.stdin.close()
        self.assertEqual(0, self.process.wait(10))
        self.process.stdout.close()

    def test_released_it_serves_the_players_still_on_it_and_ends_once_unused(self):
        self.stop()
        self.options = ["--release-seconds", "1"]
        self.start()
        other = self.account()
        self.process.stdin.write("release\n")
        self.process.stdin.close()
        time.sleep(1.5)
        self.assertIsNone(self.process.poll(), "a player still connected")
        self.assertEqual(1, other.log_in(session_login("device-1"))[0].ServerNumber)
        other.close()
        self.assertEqual(0, self.process.wait(10))
        self.process.stdout.close()

    def test_a_login_gives_an_account_key_that_the_game_server_then_knows_and_no_other(self):
        login = Connection(self.login_port)
        answer = login.ask(
            68, game.LoginReq(LoginName="0123456789abcdef0123456789abcdef", DataVersion=1, Field5=1), 69, "LoginAns"
        )
        self.assertEqual(0, answer.Result)
        self.assertNotEqual(0, answer.AccountKey)
        self.assertEqual(
            ("127.0.0.1", self.game_port), (answer.Servers.Servers[0].Host, answer.Servers.Servers[0].Port)
        )
        again = login.ask(
            68, game.LoginReq(LoginName="0123456789abcdef0123456789abcdef", DataVersion=1), 69, "LoginAns"
        )
        self.assertEqual(answer.AccountKey, again.AccountKey, "the same user key keeps its account")

        play = Connection(self.game_port)
        entered = play.ask(
            70,
            game.ReloginReq(LoginName="0123456789abcdef0123456789abcdef", AccountKey=answer.AccountKey, DataVersion=1),
            69,
            "LoginAns",
        )
        self.assertEqual(0, entered.Result)
        self.assertNotEqual(answer.ConnectionNumber, entered.ConnectionNumber)
        for name, key in (
            ("0123456789abcdef0123456789abcdef", answer.AccountKey + 2),
            ("someone else", answer.AccountKey),
        ):
            refused = play.ask(70, game.ReloginReq(LoginName=name, AccountKey=key, DataVersion=1), 69, "LoginAns")
            self.assertEqual(2, refused.Result, "an unknown user is refused")

    def test_a_device_stays_with_the_first_user_key_that_named_it(self):
        first, second = "0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210"
        login = Connection(self.login_port)

        def log_in(name, device):
            return login.ask(
                68, game.LoginReq(LoginName=name, Field2="", Field3=device, DataVersion=1, Field5=1), 69, "LoginAns"
            )

        self.assertEqual(0, log_in(first, "device-1").Result)
        cases = [
            ("the owner again", first, "device-1", 0),
            ("another user key naming the owner's device", second, "device-1", 5),
            ("the owner's key naming another device", first, "device-2", 5),
            ("another user key on a device of its own", second, "device-2", 0),
            ("that key naming the first device once it holds its own", second, "device-1", 5),
        ]
        for name, key, device, result in cases:
            with self.subTest(name):
                answer = log_in(key, device)
                self.assertEqual(result, answer.Result)
                self.assertEqual(result == 0, answer.HasField("AccountKey"), "an account key only for a login let in")
        accounts = self.records()["accounts"]
        self.assertEqual(
            {first: "device-1", second: "device-2"}, {a["login_name"]: a["device"] for a in accounts.values()}
        )
        with open(self.log_path, encoding="utf-8") as log:
            self.assertIn("login refused: the device it names is another user key's", log.read())

    def test_a_device_bound_to_a_user_key_logs_in_to_the_account_server_only_with_a_fresh_proof_of_it(self):
        key, device = self.bound()
        now = int(time.time() * 1000)
        proven = session_login(device, key=key, at_ms=now)
        first = Connection(self.account_port)
        self.assertEqual(1, first.log_in(proven)[0].ServerNumber)
        cases = [
            ("the bare device id", session_login(device, bare=True)),
            ("the same proof again, on another connection", proven),
            ("a proof far behind the server's clock", session_login(device, key=key, at_ms=now - 3600 * 1000)),
            ("a proof under another key", session_login(device, key="f" * 32)),
            ("a proof of another device", session_login(device, key=key)),
            ("a proof far from the server's clock", session_login(device, key=key, at_ms=now + 3600 * 1000)),
        ]
        cases[4][1].Proof = proof.session_proof(key, "device-2", int(time.time() * 1000) + 10)
        for name, request in cases:
            with self.subTest(name):
                stranger = Connection(self.account_port)
                stranger.ask(79, request)
                self.assertTrue(closed_without_answer(stranger), "the login is refused and its connection ended")
                stranger.close()
        with self.subTest("nothing of the device's for the refused ones"):
            listed = first.ask(36, game.ProductListReq(CharacterKind=1, Language=2), 37, "ProductListAns")
            self.assertEqual(5, listed.SecondCurrency)
        first.close()
        with open(self.log_path, encoding="utf-8") as log:
            self.assertIn("message 79 refused: a login without the device's proof", log.read())

    def test_a_device_is_bound_at_its_first_account_login_and_never_served_on_its_bare_id(self):
        def refused(request):
            stranger = Connection(self.account_port)
            stranger.ask(79, request)
            ended = closed_without_answer(stranger)
            stranger.close()
            return ended

        # An older server's row of a device that never went online: no account binds it.
        self.stop()
        with sqlite3.connect(self.state) as database:
            database.execute(
                "INSERT INTO rows (kind, key, body) VALUES ('devices', 'device-old', ?)",
                (json.dumps(gameserver.new_device(7, welcome=False)),),
            )
        self.start()
        stranger_key = "f" * 32
        unbinding, misbinding = session_login("device-new"), session_login("device-new", key=stranger_key)
        unbinding.ClearField("Binding")
        misbinding.Binding = user_key("device-new")
        cases = [
            ("a new device's bare id", session_login("device-new", bare=True)),
            ("an old unbound row's bare id", session_login("device-old", bare=True)),
            ("a proof without the key it binds", unbinding),
            ("a key the proof was not made with", misbinding),
            ("a key too long to be a user key", session_login("device-new", key="k" * 129)),
        ]
        for name, request in cases:
            with self.subTest(name):
                self.assertTrue(refused(request), "the login is refused and its connection ended")
        self.assertNotIn("device-new", self.records()["devices"], "no row for a refused login")

        for device in ("device-new", "device-old"):
            with self.subTest("bound by its first proven login", device=device):
                self.account(device).close()
                self.assertTrue(refused(session_login(device, key=stranger_key)), "a stranger's key binds it no more")
                self.assertTrue(refused(session_login(device, bare=True)))
                self.account(device).close()
        with self.subTest("the login server keeps the binding"):
            login = Connection(self.login_port)
            for key, result in ((stranger_key, 5), (user_key("device-new"), 0)):
                self.assertEqual(
                    result,
                    login.ask(
                        68, game.LoginReq(LoginName=key, Field3="device-new", DataVersion=1), 69, "LoginAns"
                    ).Result,
                )
            login.close()
        with self.subTest("a key binds one device"):
            self.assertTrue(refused(session_login("device-other", key=user_key("device-new"))))
        self.assertEqual(7, self.records()["devices"]["device-old"]["public_id"], "the old row is the one bound")
        bound = {a["device"]: a["login_name"] for a in self.records()["accounts"].values()}
        self.assertEqual({"device-new": user_key("device-new"), "device-old": user_key("device-old")}, bound)

    def test_a_device_whose_clock_was_set_back_logs_in_with_its_current_proof_and_no_proof_twice(self):
        key, device = self.bound()
        now = int(time.time() * 1000)
        # (what, the proof's time from now, let in): the clock four minutes ahead, then set right,
        # then each of them again, and past the skew either way.
        cases = [
            ("the clock ahead", 240000, True),
            ("the clock set right", 0, True),
            ("a moment later", 2000, True),
            ("the clock ahead's proof again", 240000, False),
            ("the set clock's proof again", 0, False),
            ("ahead past the skew", 301000, False),
            ("behind past the skew", -301000, False),
        ]
        for name, offset, let_in in cases:
            with self.subTest(name):
                connection, request = Connection(self.account_port), session_login(device, key=key, at_ms=now + offset)
                if let_in:
                    self.assertEqual(1, connection.ask(79, request, 80, "SessionLoginAns").ServerNumber)
                else:
                    connection.ask(79, request)
                    self.assertTrue(closed_without_answer(connection))
                connection.close()

    def test_wrong_proofs_in_a_row_are_refused_ever_more_slowly_and_the_owners_proof_at_once(self):
        key, device = self.bound()

        def refused_after(guess):
            """Seconds until the server ends the connection of a wrong proof."""
            connection = Connection(self.account_port)
            connection.sock.settimeout(30)
            started = time.monotonic()
            connection.ask(79, session_login(device, key="f" * 32 if guess % 2 else "0" * 32))
            self.assertTrue(closed_without_answer(connection))
            connection.close()
            return time.monotonic() - started

        waits = [refused_after(guess) for guess in range(8)]
        self.assertLess(max(waits[:5]), 0.9, "the first few are refused at once: %s" % waits)
        self.assertTrue(
            1.0 <= waits[5] and 2.0 <= waits[6] and 4.0 <= waits[7], "then each after twice the wait: %s" % waits
        )
        # Guesses waiting on their refusal meanwhile hold up nobody: the owner's proof comes in at once.
        guessing = [Connection(self.account_port) for _ in range(3)]
        for connection in guessing:
            connection.ask(79, session_login(device, key="f" * 32))
        started = time.monotonic()
        owner = Connection(self.account_port)
        self.assertEqual(1, owner.ask(79, session_login(device, key=key), 80, "SessionLoginAns").ServerNumber)
        self.assertLess(time.monotonic() - started, 2.0, "well before the eight seconds the guesses wait")
        for connection in guessing + [owner]:
            connection.close()

    def test_the_account_keeps_characters_records_and_gifts_across_a_restart(self):
        account = self.account()
        # The device holds a new save's 5 gems, as the server does.
        synced = account.ask(
            52,
            game.RecordSyncReq(
                DeviceId="device-1",
                SecondCurrency=5,
                Records=[
                    game.PendingRecord(Kind=1, CharacterNumber=1, CharacterKind=1, Level=1, Sequence=s) for s in (3, 7)
                ],
            ),
            53,
            "RecordSyncAns",
        )
        self.assertEqual(7, synced.AckedSequence)
        gifts = account.ask(
            91,
            game.CharacterReportReq(
                Currency=120,
                SecondCurrency=0,
                ThirdCurrency=0,
                Characters=[game.CharacterReport(Level=2, Kind=1, Field3=0, Field4=0, InventoryCapacity=30)],
            ),
            92,
            "GiftListAns",
        )
        self.assertEqual([1], [g.GiftId for g in gifts.Gifts], "a new user has the welcome gift")
        account.close()
        device = self.records()["devices"]["device-1"]
        self.assertEqual({"name": "Arin", "kind": 1}, device["characters"]["1"])
        self.assertEqual(0, device["currency"], "the first currency a report names is never stored")
        self.assertEqual(stat.S_IRUSR | stat.S_IWUSR, stat.S_IMODE(os.stat(self.state).st_mode))

        self.stop()
        self.start()
        account = self.account(name="")
        claimed = account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")
        self.assertTrue(claimed.Success)
        self.assertEqual([(166, 10)], [(g.Kind, g.Amount) for g in claimed.Goods])
        twice = account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")
        self.assertEqual(claimed, twice, "a claim sent again before the device took it is answered as before")
        listed = account.ask(36, game.ProductListReq(CharacterKind=1, Language=2), 37, "ProductListAns")
        self.assertEqual(7, listed.AckedSequence, "the records acknowledged before the restart")
        self.assertEqual(15, listed.SecondCurrency, "the claimed gift is on a new save's balance of 5")
        self.assertEqual(
            {"name": "Arin", "kind": 1},
            self.records()["devices"]["device-1"]["characters"]["1"],
            "a login without a character keeps the named ones",
        )

    def test_a_server_started_without_the_welcome_gift_gives_a_new_device_none_and_keeps_an_old_ones(self):
        report = game.CharacterReportReq(
            Currency=0,
            SecondCurrency=5,
            ThirdCurrency=10,
            Characters=[game.CharacterReport(Level=1, Kind=1, Field3=0, Field4=0, InventoryCapacity=30)],
        )
        self.account("device-1").ask(91, report, 92, "GiftListAns")
        self.stop()
        self.options = ["--no-welcome-gift"]
        self.start()
        for device, gifts in (("device-1", [1]), ("device-2", [])):
            listed = self.account(device).ask(91, report, 92, "GiftListAns")
            self.assertEqual(gifts, [g.GiftId for g in listed.Gifts], device)

    def test_a_server_started_without_notices_tells_a_login_none(self):
        self.stop()
        self.options = ["--no-notices"]
        self.start()
        self.account(notices=())

    def test_a_notice_file_tells_a_login_its_notices_and_one_out_of_its_kinds_stops_the_server(self):
        path = os.path.join(self.folder, "notices.json")
        notices = ["notice_welcome", "A notice the server words itself, long enough to wrap. " * 10]
        with open(path, "w", encoding="utf-8") as target:
            json.dump(notices, target)
        self.stop()
        self.options = ["--notices", path]
        self.start()
        self.account(notices=notices)
        cases = [
            ("no JSON", '["notice_welcome"', "line 1 column 18"),
            ("no list", {"notices": notices}, '`notices` is {"notices": ['),
            ("an empty list", [], "`notices` is [], out of 1 to 100"),
            ("a notice no text", ["notice_welcome", 7], "`notices[1]` is 7, not a text"),
            ("an empty notice", [""], '`notices[0]` is "", out of 1 to 1000'),
            ("too long a notice", ["x" * 1001], '`notices[0]` is "xxx'),
        ]
        self.refused_files("--notices", "the notice file", cases)

    def test_a_continue_record_costs_its_price_once_and_never_below_nothing(self):
        account = self.account()

        def continued(sequence, kind=0):
            return game.PendingRecord(
                Kind=kind,
                CharacterNumber=1,
                CharacterKind=1,
                Level=1,
                Sequence=sequence,
                ContinueDetail=game.ContinueRecordInfo(StageNumber=101, PlayMode=0),
            )

        # The game configuration's offer, 4.
        steps = [
            ("a continue on a new save's 5", 52, [continued(1)], 1),
            ("the same record again, with a skill record", 36, [continued(1), continued(2, kind=1)], 1),
            ("a continue on 1", 52, [continued(3)], 0),
        ]
        # The device uploads the balance it holds after its continues, as the server should.
        for name, ident, records, balance in steps:
            if ident == 52:
                answer = account.ask(
                    52,
                    game.RecordSyncReq(DeviceId="device-1", SecondCurrency=balance, Records=records),
                    53,
                    "RecordSyncAns",
                )
            else:
                answer = account.ask(
                    36,
                    game.ProductListReq(
                        CharacterKind=1,
                        Language=2,
                        Records=game.RecordSyncReq(DeviceId="device-1", SecondCurrency=balance, Records=records),
                    ),
                    37,
                    "ProductListAns",
                )
                self.assertEqual(balance, answer.SecondCurrency, name)
            self.assertEqual(max(r.Sequence for r in records), answer.AckedSequence, name)
            self.assertEqual(balance, self.records()["devices"]["device-1"]["second_currency"], name)

    def test_a_skill_learned_with_the_second_currency_costs_the_skill_tables_price_whatever_the_device_says(self):
        account = self.account()
        account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")

        def learned(sequence, skill, level, second=True):
            return game.PendingRecord(
                Kind=1,
                CharacterNumber=1,
                CharacterKind=1,
                Level=20,
                Sequence=sequence,
                SkillDetail=game.SkillRecordInfo(SkillId=skill, SkillLevel=level, PaidWithSecondCurrency=second),
            )

        # The device keeps claiming the 15 it began with, as if every skill were free. skills.txt:
        # active skill 1 rank 2 sells for 2; passive 1008 (tier 0) at level 7 for 6; passive 1001
        # (tier 3) at level 10 for 13.
        steps = [
            ("an active rank", [learned(1, 1, 2)], 1, 13),
            ("the same record again, beside a passive level", [learned(1, 1, 2), learned(2, 1008, 7)], 2, 7),
            ("a skill paid with the first currency", [learned(3, 1, 3, second=False)], 3, 7),
            ("a skill level the table does not sell", [learned(4, 1, 5), learned(5, 77, 1)], 5, 7),
            ("a level the balance does not cover", [learned(6, 1001, 10)], 6, 7),
        ]
        for name, records, acknowledged, balance in steps:
            with self.subTest(name):
                answer = account.ask(
                    36,
                    game.ProductListReq(
                        CharacterKind=1,
                        Language=2,
                        Records=game.RecordSyncReq(DeviceId="device-1", SecondCurrency=15, Records=records),
                    ),
                    37,
                    "ProductListAns",
                )
                self.assertEqual((acknowledged, balance), (answer.AckedSequence, answer.SecondCurrency))
                self.assertEqual(balance, self.records()["devices"]["device-1"]["second_currency"])

    def test_the_skill_prices_are_the_skill_tables_the_game_is_built_from(self):
        prices = gameserver.read_skill_prices(SKILLS)
        # Every rank of the six active skills and every level of the twelve passive ones.
        self.assertEqual(6 * 4 + 12 * 10, len(prices))
        with open(SKILLS, encoding="utf-8") as source:
            rows = [line.split() for line in source if line.startswith(("active", "tier", "passive"))]
        tiers = {int(r[1]): [int(c) for c in r[7:]] for r in rows if r[0] == "tier"}
        for row in rows:
            if row[0] == "active":
                self.assertEqual(int(row[5]), prices[(int(row[1]), int(row[2]))], row)
            elif row[0] == "passive":
                self.assertEqual(tiers[int(row[3])], [prices[(int(row[1]), level)] for level in range(1, 11)], row)

    def test_a_damaged_skill_table_stops_the_server_with_its_message(self):
        with open(SKILLS, encoding="utf-8") as source:
            table = source.read()
        cases = [
            ("a passive skill of a tier not there", table + "passive 1013 2 9 1 2 3 4 5 6 7 8 9 10\n", "the tier 9"),
            ("a row cut short", table + "active 6 1 2\n", "active with 3 cells, not 13"),
            ("a price that is no number", table.replace("active 0 2 7 200 1 ", "active 0 2 7 200 one "), "'one'"),
        ]
        self.refused_files("--skills", "the skill table", cases)

    def test_a_monster_table_without_a_column_a_battle_takes_or_with_a_value_no_number_stops_the_server(self):
        with open(MONSTER_TABLES, encoding="utf-8") as source:
            tables = source.read()
        first = tables.index("table 70")
        cases = [
            (
                "the first table without hp",
                re.sub(r"\nhp [^\n]*", "", tables, count=1),
                "the table 70 has no column `hp`",
            ),
            ("the last table without its speed", tables.rstrip("\n").rsplit("\nmoveSpeed", 1)[0], "column `moveSpeed`"),
            ("a table without a key", tables[:first] + "table\n" + tables[first:], "a table's key is '', not a whole"),
            (
                "an attack that is no number",
                tables.replace("attack           80 ", "attack           eighty ", 1),
                "70's `attack` is 'eighty'",
            ),
            (
                "an attack past any number",
                tables.replace("attack           80 ", "attack           1e999 ", 1),
                "'1e999'",
            ),
            ("a speed with no value", tables.replace("moveSpeed        3.5", "moveSpeed", 1), "`moveSpeed` is '', not"),
        ]
        self.refused_files("--tables", "the monster tables", cases)

    def test_a_wave_file_out_of_its_keys_kinds_or_ranges_stops_the_server_with_its_message_naming_the_key(self):
        with open(os.path.join(os.path.dirname(SERVER), "wave.json"), encoding="utf-8") as source:
            wave = json.load(source)
        monster = wave["monsters"][0]
        cases = [
            ("no JSON", "{playerHp: 1000", "line 1 column 2"),
            ("no object", [wave], "the file is [{"),
            ("a key it needs left out", {k: v for k, v in wave.items() if k != "playerHp"}, "`playerHp` is missing"),
            ("a key misspelt", dict(wave, loadSecond=5), "`loadSecond` it cannot hold"),
            ("a count that is a text", dict(wave, revives="three"), '`revives` is "three", not a whole number'),
            ("a count that is a flag", dict(wave, revives=True), "`revives` is true, not a whole number"),
            ("a count with a fraction", dict(wave, playerHp=99.5), "`playerHp` is 99.5, not a whole number"),
            ("a load bound below nothing", dict(wave, loadSeconds=-1), "`loadSeconds` is -1.0, out of 0.0 to 600.0"),
            ("a match of no time", dict(wave, seconds=0), "`seconds` is 0.0, out of 0.5"),
            ("no reach", dict(wave, playerReach=0), "`playerReach` is 0.0, out of 0.1"),
            ("an empty trigger", dict(wave, trigger=""), '`trigger` is "", out of 1 to 64'),
            ("no monsters", dict(wave, monsters=[]), "`monsters` is [], out of 1 to 1000"),
            ("a monster no object", dict(wave, monsters=[monster, 40]), "`monsters[1]` is 40, not an object"),
            ("a monster without a kind", dict(wave, monsters=[{"at": [0, 9]}]), "`monsters[0].kind` is missing"),
            ("a monster of a kind not there", dict(wave, monsters=[dict(monster, kind=7)]), "`monsters[0].kind` is 7"),
            ("a monster on one axis", dict(wave, monsters=[dict(monster, at=[2])]), "`monsters[0].at` is [2]"),
            ("a monster off the field", dict(wave, monsters=[dict(monster, at=[0, 1e9])]), "`monsters[0].at.z`"),
            ("a drop no item", dict(wave, monsters=[dict(monster, drop=12)]), "`monsters[0].drop` is 12, an item"),
            ("a nesting past any depth", "[" * 100000, "maximum recursion depth"),
        ]
        self.refused_files("--wave", "the wave file", cases)

    def test_the_device_balance_below_the_servers_is_a_spend_without_a_record_and_one_above_is_never_taken(self):
        account = self.account()
        account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")

        def upload(balance, ident=36):
            sync = game.RecordSyncReq(DeviceId="device-1", SecondCurrency=balance)
            if ident == 52:
                account.ask(52, sync, 53, "RecordSyncAns")
            else:
                account.ask(36, game.ProductListReq(CharacterKind=1, Language=2, Records=sync), 37, "ProductListAns")
            return self.records()["devices"]["device-1"]["second_currency"]

        # Item quest 1 finishes at once for 2 gems on the device, which sends no record of it.
        cost = 2
        cases = [
            ("a quest finished at once", lambda: upload(15 - cost), 15 - cost),
            ("the same balance again: charged once", lambda: upload(15 - cost), 15 - cost),
            ("a gain the device claims", lambda: upload(500), 15 - cost),
            ("a record upload of its own", lambda: upload(15 - 2 * cost, ident=52), 15 - 2 * cost),
            (
                "a product list without an upload",
                lambda: account.ask(
                    36, game.ProductListReq(CharacterKind=1, Language=2), 37, "ProductListAns"
                ).SecondCurrency,
                15 - 2 * cost,
            ),
        ]
        for name, step, balance in cases:
            with self.subTest(name):
                self.assertEqual(balance, step())

    def test_a_chat_line_outside_a_room_reaches_every_other_logged_in_player(self):
        first, second = self.account(device="chat-1"), self.account(device="chat-2", name="Bryn")
        stranger = Connection(self.account_port)
        stranger.ask(9, game.ChatMessage(RoomNumber=0, Language=2, SenderName="nobody", Text="before the login"))
        # Each line reaches the other player alone: the next line each reads is the other's, and the
        # stranger's, refused before the login, reached no one.
        for speaker, hearer, name, text in ((first, second, "Arin", "hello"), (second, first, "Bryn", "hi")):
            speaker.ask(9, game.ChatMessage(RoomNumber=5, Language=2, SenderName=name, Text=text))
            ident, _, payload = wire.read_packet(hearer.sock)
            line = game.ChatMessage()
            line.ParseFromString(payload)
            self.assertEqual((9, 0, name, text), (ident, line.RoomNumber, line.SenderName, line.Text))
        for connection in (first, second, stranger):
            connection.close()

    def test_a_purchase_is_refused_for_a_shortage_or_an_unknown_buyer_and_otherwise_paid(self):
        account = self.account()
        account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")

        def buy(product, device="device-1"):
            return account.ask(
                34,
                game.ProductBuyReq(DeviceId=device, ProductId=product, CharacterKind=1, CharacterNumber=1, Level=1),
                35,
                "ProductBuyAns",
            )

        short = buy(2001)
        self.assertEqual((3, 15), (short.Result, short.SecondCurrency), "20 asked of 15: short, with the balance")
        self.assertEqual(
            [(1, 5), (1, 0), (8, 0)],
            [(a.Result, a.ThirdCurrency) for a in (buy(2002), buy(2002), buy(2002))],
            "a new device's 10 of the third currency pay two gold boxes of 5, not a third",
        )
        self.assertEqual(2, buy(2001, device="stranger").Result, "an unknown buyer")
        self.assertEqual(2, buy(999).Result, "an unknown product")
        self.assertEqual(2, buy(3001).Result, "a first-currency product is the device's to settle, never granted here")
        self.assertEqual(15, self.records()["devices"]["device-1"]["second_currency"])

    def test_a_box_is_answered_with_what_it_held(self):
        self.stop()
        shutil.rmtree(os.path.dirname(self.state))
        os.makedirs(os.path.dirname(self.state))
        with open(os.path.join(os.path.dirname(self.state), "state.json"), "w", encoding="utf-8") as target:
            json.dump(
                {
                    "devices": {
                        "device-1": {
                            "second_currency": 200,
                            "third_currency": 0,
                            "currency": 0,
                            "characters": {},
                            "acked_sequence": 0,
                            "gifts": [],
                            "next_gift": 1,
                            "public_id": 1,
                        }
                    }
                },
                target,
            )
        self.start()
        account = self.account()
        with open(os.path.join(os.path.dirname(SERVER), "catalogue.json"), encoding="utf-8") as source:
            silver = {c["Kind"]: c["Amount"] for c in json.load(source)["boxes"]["900010"]}
        answers = [
            account.ask(
                34,
                game.ProductBuyReq(DeviceId="device-1", ProductId=2001, CharacterKind=1, CharacterNumber=1, Level=1),
                35,
                "ProductBuyAns",
            )
            for _ in range(10)
        ]
        self.assertEqual([(1, 200 - 20 * n) for n in range(1, 11)], [(a.Result, a.SecondCurrency) for a in answers])
        goods = [g for a in answers for g in a.Goods]
        self.assertEqual(10, len(goods), "one thing a box")
        self.assertTrue(all(silver.get(g.Kind) == g.Amount for g in goods), "each from the box's contents: %s" % goods)
        self.assertGreater(len({g.Kind for g in goods}), 1, "rolled, not always the same")
        serials = [g.Serial for g in goods if g.Kind in (101010, 102031)]
        self.assertEqual(len(serials), len(set(serials)), "each piece of equipment its own serial")
        self.assertNotIn(0, serials)

    def test_the_tower_key_sells_at_the_configurations_price_only(self):
        account = self.account()
        account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")
        # The game configuration's tower-key price, against a balance of 15: any other price is
        # refused, the price itself sells until the balance runs short.
        key = gameserver.read_config(CONFIG)["towerKey"]
        wrong = [(p, 3, 15) for p in (1, key + 3, 0) if p != key]
        sold = [(key, 1, 15 - key * n) for n in range(1, 15 // key + 1)]
        for price, result, balance in wrong + sold + [(key, 2, 15 % key)]:
            answer = account.ask(89, game.BuyTowerKeyReq(Price=price), 90, "BuyTowerKeyAns")
            self.assertEqual(
                (result, balance),
                (answer.Result, self.records()["devices"]["device-1"]["second_currency"]),
                "a key asked for at %d" % price,
            )

    def test_uploaded_continues_are_paid_once_each_from_sequence_zero(self):
        account = self.account()
        account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")

        def continued(*sequences):
            return [
                game.PendingRecord(
                    Kind=0,
                    CharacterNumber=1,
                    CharacterKind=1,
                    Level=1,
                    Sequence=s,
                    ContinueDetail=game.ContinueRecordInfo(StageNumber=3, PlayMode=1),
                )
                for s in sequences
            ]

        # The device claims the balance it began with: the server charges each continue itself.
        def listed(*sequences):
            return account.ask(
                36,
                game.ProductListReq(
                    CharacterKind=1,
                    Language=2,
                    Records=game.RecordSyncReq(DeviceId="device-1", SecondCurrency=15, Records=continued(*sequences)),
                ),
                37,
                "ProductListAns",
            )

        # The game configuration's continue price is 4; the balance 15.
        cases = [
            ("the first record, number 0", lambda: listed(0), 0, 11),
            ("sent again beside the next", lambda: listed(0, 1), 1, 7),
            (
                "an upload of its own",
                lambda: account.ask(
                    52,
                    game.RecordSyncReq(DeviceId="device-1", SecondCurrency=15, Records=continued(1, 2)),
                    53,
                    "RecordSyncAns",
                ),
                2,
                3,
            ),
            ("more than the balance holds", lambda: listed(3), 3, 0),
            ("nothing new", lambda: listed(), 3, 0),
        ]
        for name, upload, acknowledged, balance in cases:
            with self.subTest(name):
                self.assertEqual(acknowledged, upload().AckedSequence)
                self.assertEqual(balance, self.records()["devices"]["device-1"]["second_currency"])

    def test_enchanting_charges_the_second_currency_by_the_item_table_and_raises_the_stats(self):
        account = self.account()
        account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")

        def enchant(item, level, second=True):
            return account.ask(
                64,
                game.EnchantItemReq(
                    DeviceId="device-1", ItemType=item, EnchantLevel=level, Field10=second, ItemStat1=31, ItemStat2=35
                ),
                65,
                "EnchantItemAns",
            )

        # Item 101010: grade 1, level 4; step 1 costs 100 + (1 x 60 / 100 x 16 + 0.1) = 109, so 2 gems.
        done = enchant(101010, 0)
        self.assertEqual(
            (1, 1, 32, 36, True),
            (done.Result, done.EnchantLevel, done.ItemStat1, done.ItemStat2, done.PaidWithSecondCurrency),
        )
        self.assertNotEqual(0, done.ItemSerial, "the enchanted item gets a serial")
        self.assertEqual(13, self.records()["devices"]["device-1"]["second_currency"])
        self.assertEqual(2, enchant(101010, 4).Result, "past the last step")
        self.assertEqual(2, enchant(900020, 0).Result, "no steps for a material")
        first = enchant(101010, 0, second=False)
        self.assertEqual(1, first.Result)
        self.assertEqual(
            13, self.records()["devices"]["device-1"]["second_currency"], "the first currency is the device's"
        )

    def test_composing_takes_its_gems_and_refuses_what_composes_into_nothing(self):
        account = self.account()
        account.ask(93, game.OpRecvGiftReq(GiftId=1), 94, "OpRecvGiftAns")

        def compose(item, second=True):
            return account.ask(
                66, game.ComposeItemReq(DeviceId="device-1", ItemType=item, Field5=second), 67, "ComposeItemAns"
            )

        self.assertIn(compose(900021).Result, (1, 3), "done or failed")
        self.assertEqual(13, self.records()["devices"]["device-1"]["second_currency"])
        self.assertEqual(4, compose(101010).Result)
        for _ in range(6):
            compose(900021)
        self.assertEqual(2, compose(900021).Result, "one gem is too few")
        self.assertEqual(1, self.records()["devices"]["device-1"]["second_currency"])

    def test_tower_records_rank_by_score_and_name_no_device(self):
        self.stop()
        self.options = ["--least-floor-seconds", "0"]
        self.start()

        def tower(connection):
            return connection.ask(
                75,
                game.RankRangeReq(
                    Board=0, FirstRank=1, LastRank=10, CharValue=0, CharacterKind=1, Flag=False, Language=2
                ),
                76,
                "RankRangeAns",
            )

        first = self.account(device="device-1", name="Arin")
        tower(first)
        first.ask(
            77,
            game.ProfileReq(CharacterNumber=1, CharacterName="Arin", CharacterKind=1, Value=1040, Language=2),
            78,
            "ProfileAns",
        )
        second = self.account(device="device-2", name="Bora")
        tower(second)
        second.ask(
            77,
            game.ProfileReq(CharacterNumber=1, CharacterName="Bora", CharacterKind=1, Value=1090, Language=1),
            78,
            "ProfileAns",
        )
        ranked = tower(second)
        self.assertEqual([(1, 1090), (2, 1040)], [(e.Rank, e.Score) for e in ranked.Entries])
        self.assertEqual("Bora", ranked.Entries[0].Name.split("+")[1])
        self.assertTrue(all("device" not in e.Name for e in ranked.Entries))

    def test_only_the_loopback_address_is_served(self):
        for port in (self.login_port, self.game_port, self.account_port):
            with self.assertRaises(OSError):
                socket.create_connection((outward_address(), port), timeout=1).close()

    def test_a_damaged_store_or_state_file_stops_the_start_with_a_message(self):
        self.stop()
        device = {
            "second_currency": 5,
            "third_currency": 0,
            "currency": 0,
            "characters": {},
            "acked_sequence": 0,
            "gifts": [],
            "next_gift": 1,
            "public_id": 1,
        }

        def store_row(body):
            def write(folder):
                with sqlite3.connect(os.path.join(folder, "state.db")) as database:
                    database.execute(
                        "CREATE TABLE rows (kind TEXT NOT NULL, key TEXT NOT NULL, body TEXT NOT NULL, "
                        "PRIMARY KEY (kind, key))"
                    )
                    database.execute("INSERT INTO rows VALUES ('devices', 'd', ?)", (body,))

            return write

        def file(name, text):
            def write(folder):
                with open(os.path.join(folder, name), "w", encoding="utf-8") as target:
                    target.write(text)

            return write

        cases = [
            (
                "a store that is no database",
                file("state.db", "SQLite format 3\x00" + "x" * 200),
                "is not a game server store",
            ),
            ("an older state file at the store's name, cut short", file("state.db", "[1, 2"), "is not JSON"),
            ("an older state file cut short", file("state.json", "[1, 2"), "is not JSON"),
            (
                "an older state file of the wrong shape",
                file("state.json", json.dumps({"devices": [1]})),
                "is not a game server state file",
            ),
            (
                "a balance that is text",
                file("state.json", json.dumps({"devices": {"d": dict(device, second_currency="lots")}})),
                "wrong shape",
            ),
            (
                "a gift without goods",
                file("state.json", json.dumps({"devices": {"d": dict(device, gifts=[{"GiftId": 1}])}})),
                "wrong shape",
            ),
            ("nesting without end", file("state.json", "[" * 200000), "nests too deep"),
            ("a stored device of the wrong shape", store_row(json.dumps(dict(device, characters=[]))), "wrong shape"),
            ("a stored row that is no JSON", store_row("{"), "is not JSON"),
        ]
        for name, write, words in cases:
            with self.subTest(name):
                folder = tempfile.mkdtemp(dir=self.folder)
                write(folder)
                process = subprocess.run(
                    [
                        sys.executable,
                        SERVER,
                        "--state",
                        os.path.join(folder, "state.db"),
                        "--records",
                        RECORDS,
                        "--login-port",
                        "0",
                        "--game-port",
                        "0",
                        "--account-port",
                        "0",
                    ],
                    capture_output=True,
                    text=True,
                    timeout=10,
                    stdin=subprocess.DEVNULL,
                )
                self.assertEqual(1, process.returncode)
                self.assertIn("the state cannot be read", process.stderr)
                self.assertIn(words, process.stderr)
                self.assertNotIn("Traceback", process.stderr)

    def test_an_older_state_file_is_read_into_the_store_once(self):
        self.stop()
        folder = os.path.dirname(self.state)
        shutil.rmtree(folder)
        os.makedirs(folder)
        older = {
            "accounts": {"7": {"login_name": "someone"}},
            "next_connection": 4,
            "rankings": {"0": {"1+Arin+2+0": 30}},
            "devices": {
                "device-1": {
                    "second_currency": 44,
                    "third_currency": 2,
                    "currency": 9,
                    "characters": {},
                    "acked_sequence": 3,
                    "gifts": [],
                    "next_gift": 1,
                    "public_id": 1,
                }
            },
        }
        with open(os.path.join(folder, "state.json"), "w", encoding="utf-8") as target:
            json.dump(older, target)
        self.start()
        account = self.account()
        listed = account.ask(36, game.ProductListReq(CharacterKind=1, Language=2), 37, "ProductListAns")
        self.assertEqual((44, 2, 3), (listed.SecondCurrency, listed.ThirdCurrency, listed.AckedSequence))
        self.assertFalse(os.path.exists(os.path.join(folder, "state.json")), "the older file is set aside")
        self.assertEqual(older["rankings"], self.records()["rankings"])
        self.assertEqual(stat.S_IRUSR | stat.S_IWUSR, stat.S_IMODE(os.stat(self.state).st_mode))
        # An older file at the store's own name is read in too, and kept aside.
        self.stop()
        os.remove(self.state)
        with open(self.state, "w", encoding="utf-8") as target:
            json.dump(dict(older, devices={"device-1": dict(older["devices"]["device-1"], second_currency=45)}), target)
        self.start()
        self.assertEqual(45, self.records()["devices"]["device-1"]["second_currency"])
        self.assertTrue(os.path.exists(self.state + ".migrated"))
        # Written again, an older file beside an existing store is not read a second time.
        with open(os.path.join(folder, "state.json"), "w", encoding="utf-8") as target:
            json.dump(dict(older, devices={}), target)
        self.stop()
        self.start()
        self.assertEqual(45, self.records()["devices"]["device-1"]["second_currency"])


def outward_address():
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.connect(("192.0.2.1", 9))
        address = probe.getsockname()[0]
    except OSError:
        address = "127.0.0.2"
    finally:
        probe.close()
    return "127.0.0.2" if address.startswith("127.") or address == "0.0.0.0" else address


class BattleTests(RunningServer):
    """A started room's battle: its wave's monsters come with their tables' level-1 statistics, run
    at the player and strike it; the player's hit reports on its bound datagram channel are
    answered with the monsters' hit points left and their kills."""

    def enter(self):
        login = Connection(self.login_port)
        answer = login.ask(68, game.LoginReq(LoginName="fighter", DataVersion=1), 69, "LoginAns")
        play = Connection(self.game_port)
        play.ask(70, game.ReloginReq(LoginName="fighter", AccountKey=answer.AccountKey, DataVersion=1), 69, "LoginAns")
        login.close()
        return play

    def read(self, play, ident, record_type):
        while True:
            got, room, payload = wire.read_packet(play.sock)
            if got == ident:
                self.assertEqual(12, room, "room messages carry the room's number")
                record = getattr(game, record_type)()
                record.ParseFromString(payload)
                return record

    def test_a_room_entry_before_the_login_is_refused(self):
        play = Connection(self.game_port)
        refused = play.ask(29, game.RoomEnterReq(ConnectionNo=1, QuickEntry=True), 16, "RoomEnterAns")
        self.assertNotEqual(0, refused.Result)
        self.assertFalse(refused.NoRoom, "refused for the login, not for want of a room")
        play.close()

    def test_the_wave_comes_chases_strikes_and_falls_to_the_players_hits(self):
        play = self.enter()
        # A room of its own, not a team battle's, which starts with one player.
        entered = play.ask(29, game.RoomEnterReq(ConnectionNo=1, QuickEntry=False, Mode=0), 16, "RoomEnterAns")
        self.assertEqual((0, 12), (entered.Result, entered.RoomNo))
        actor = entered.Players[0].Actor.Field3
        channel = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        channel.settimeout(5)
        # A binding for another connection is not answered, and does not take the channel.
        stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        stranger.settimeout(0.5)
        wrong = game.RoomBindReq(ConnectionNumber=entered.Players[0].User.UserNo + 1, LocalId=actor, RoomNumber=12)
        stranger.sendto(
            wire.frame(41, wrong.SerializePartialToString(), 0, 12, True), ("127.0.0.1", entered.DatagramPort)
        )
        with self.assertRaises(socket.timeout):
            stranger.recvfrom(65536)
        stranger.close()
        bind = game.RoomBindReq(ConnectionNumber=entered.Players[0].User.UserNo, LocalId=actor, RoomNumber=12)
        channel.sendto(
            wire.frame(41, bind.SerializePartialToString(), 0, 12, True), ("127.0.0.1", entered.DatagramPort)
        )
        data, _ = channel.recvfrom(65536)
        self.assertEqual(42, wire.parse_header(data[: wire.HEADER])[3], "the binding is answered on the channel")
        play.ask(44, game.PlayerReady(ActorId=actor, Ready=True))
        play.ask(45, game.StartSignal(ActorId=actor, Start=False))
        # The player's stage has loaded: the fight begins.
        play.ask(50, game.PlayerEventReq(ActorId=actor))

        spawned = self.read(play, 11, "MobSpawnNotify")
        self.assertEqual([40, 90, 91], [m.MobKind for m in spawned.Mobs])
        ids = [m.ActorId for m in spawned.Mobs]

        def hit(targets, sequence):
            report = game.HitReq(
                AttackerId=actor,
                SkillId=0,
                StepIndex=0,
                HitIndex=0,
                IsLast=True,
                Targets=[game.HitTarget(TargetId=t, Angle=0, Field3=False) for t in targets],
            )
            channel.sendto(
                wire.frame(3, report.SerializePartialToString(), sequence, 12, True),
                ("127.0.0.1", entered.DatagramPort),
            )

        # The wave stands 9 to 11 away from the player at the origin: out of reach, the hit lands on nothing.
        hit(ids, 1)
        chase = self.read(play, 13, "MobChaseNotify")
        self.assertEqual(actor, chase.TargetId)
        self.assertLess(chase.MobPos.Z, 110, "the monsters run towards the player at the origin")

        attack = self.read(play, 14, "MobAttackNotify")
        self.assertEqual(actor, attack.TargetId)
        blow = self.read(play, 4, "HitAns")
        self.assertEqual(attack.MobId, blow.AttackerId)
        self.assertEqual(actor, blow.Targets[0].TargetId)
        kind = spawned.Mobs[ids.index(attack.MobId)].MobKind
        strength = {40: 8, 90: 10, 91: 50}[kind]
        self.assertEqual(
            (-strength, 1000 - strength),
            (blow.Targets[0].Damage, blow.Targets[0].RemainHp),
            "the monster's level-1 attack off the player's hit points",
        )

        # The striking monster stands within reach. The wave file's blow is 100 against its level-1
        # hit points (45, 90 or 180), once a report however often the report names it, and the hit
        # from afar took none of them.
        health = {40: 45, 90: 90, 91: 180}[kind]
        hits, sequence = [], 2
        while not hits or not hits[-1][1]:
            hit([attack.MobId] * 20, sequence)
            sequence += 1
            while True:
                answer = self.read(play, 4, "HitAns")
                if answer.AttackerId == actor:
                    break
            self.assertEqual([attack.MobId], [t.TargetId for t in answer.Targets])
            hits.append((answer.Targets[0].RemainHp, answer.Targets[0].Killed))
        blows = -(-health // 100)
        self.assertEqual([(max(0, health - 100 * n), n == blows) for n in range(1, blows + 1)], hits)
        channel.close()
        play.close()

    def test_the_moves_a_player_reports_of_the_monsters_chasing_it_leave_the_player_where_it_stands(self):
        play = self.enter()
        entered = play.ask(29, game.RoomEnterReq(ConnectionNo=1, QuickEntry=False, Mode=0), 16, "RoomEnterAns")
        actor = entered.Players[0].Actor.Field3
        play.ask(44, game.PlayerReady(ActorId=actor, Ready=True))
        play.ask(45, game.StartSignal(ActorId=actor, Start=False))
        play.ask(50, game.PlayerEventReq(ActorId=actor))
        # The player never moves from the origin; as the client does for a monster that chases it,
        # it reports every chasing monster's move to where the server put it.
        while True:
            ident, _, payload = wire.read_packet(play.sock)
            if ident == 13:
                chase = game.MobChaseNotify()
                chase.ParseFromString(payload)
                play.ask(1, game.MoveReq(ActorId=chase.MobId, From=chase.MobPos, To=chase.MobPos))
            elif ident == 14:
                attack = game.MobAttackNotify()
                attack.ParseFromString(payload)
                break
        self.assertEqual(actor, attack.TargetId)
        self.assertLessEqual(
            math.hypot(attack.MobPos.X / 10.0, attack.MobPos.Z / 10.0),
            battle.REACH,
            "the monster strikes from within its reach of the player at the origin",
        )
        play.close()


if __name__ == "__main__":
    unittest.main()
