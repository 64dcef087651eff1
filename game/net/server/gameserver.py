#!/usr/bin/python3
"""Morvask's game server for the tests and the demo: the login server, the game server and the
account server of the game server protocol on 127.0.0.1, all on one event loop, keeping accounts,
characters, currencies, inventories, gifts, rankings and tower records in a store of its own
(store.py: SQLite, owner-only, a transaction a request, written by a thread of its own); a room's
match is a battle against the wave of the wave file (battle.py). Every request acts for the device
the connection logged in, and prices come from the server's own catalogue, the game's
configuration and the game's skill table.

Usage: gameserver.py [--state FILE] [--dump] [--catalogue FILE] [--items FILE] [--config FILE]
                     [--login-port 9997] [--game-port 9996] [--account-port 9995] [--records DIR]
                     [--seed N] [--wave FILE] [--tables FILE] [--skills FILE] [--max-connections N]
                     [--max-per-address N] [--address-prefix BITS] [--idle-seconds S] [--quiet-seconds S]
                     [--release-seconds S] [--least-floor-seconds S] [--new-devices N] [--period-ended]
                     [--no-welcome-gift] [--no-notices] [--notices FILE]
A port of 0 takes a free one. The first line printed is "ports <login> <game> <account>".
--state names the store (an older state.json beside it, or an older state file of its name, is
read into a new one once); --dump prints the store as JSON and ends. --records names the folder of
records_pb2.py (by default the script's own folder); --items the item table whose grades and
levels price enchanting and --config the game configuration whose tower-key and continue prices
the server charges (by default beside the script, else the game data's), --skills the skill table
whose second-currency prices a learned skill's record is charged; --seed fixes the enchant,
compose and box rolls; --wave the battle's monsters and --tables the monster tables whose level-1
statistics they take. A connection beyond --max-connections in all or --max-per-address from one
address (the addresses of one --address-prefix, 32, an address alone, by default, counting as one)
takes the place of the quietest connection under that cap, one not logged in first. A connection
that goes --idle-seconds (60 by default) without a whole packet, silent or stopped inside one, is
closed; on the account port, whose protocol has no keep-alive, a session logged in to a device may
stay quiet between packets for --quiet-seconds (600 by default; the system's keep-alive probes end
it sooner once its peer is gone). A tower floor's record counts only once
--least-floor-seconds (5 by default, the least a floor takes) have passed since the floor could
start. --period-ended starts the server with the rankings' period over, as at the weekly reset: the
next ranking request pays each ranked device its reward.
An address (this machine's whole loopback range one) logs in --new-devices new devices (50 by
default) to the account server at once, as many more over each hour, and a connection one. A new
device is given a welcome gift of the second currency, unless --no-welcome-gift; a login is
told the catalogue's notices, or those of --notices (a JSON list of text keys or texts), unless
--no-notices.
A line "quit" on its input ends the server, as the end of an input pipe does; a line "release" (its
starter, a player, quitting) ends it once no connection has been open for --release-seconds, so
that other players on it play on.
"""
import argparse
import asyncio
import ipaddress
import json
import os
import random
import secrets
import stat
import sys
import threading
import time
import traceback

import battle
import connections
import deliveries
import failures
import proof
import rankings
import rooms
import store
import wire

LOGIN, RELOGIN = 68, 70
LOGIN_ANSWER = 69
SESSION_LOGIN, SESSION_ANSWER = 79, 80
RECORD_SYNC, RECORD_ANSWER = 52, 53
PRODUCT_LIST, PRODUCT_LIST_ANSWER = 36, 37
PRODUCT_BUY, PRODUCT_BUY_ANSWER = 34, 35
TOWER_KEY, TOWER_KEY_ANSWER = 89, 90
CHARACTER_REPORT, GIFT_LIST = 91, 92
RECEIVE_GIFT, RECEIVE_GIFT_ANSWER = 93, 94
SAVE_STATE_REPORT, ITEM_DISPOSE = 83, 84
ENCHANT, ENCHANT_ANSWER = 64, 65
COMPOSE, COMPOSE_ANSWER = 66, 67
PROFILE, PROFILE_ANSWER = 77, 78
CHAT = 9
# Item categories up to this one are equipment; the first is the weapons', whose second stat is a
# range's high end.
EQUIPMENT_CATEGORY, WEAPON_CATEGORY = 5, 0
# The most a drop rolls a weapon's low end above the table's.
DROP_ROLL = 1.12
CONNECTION_CHECK = 12

FIRST_CURRENCY_GOODS, SECOND_CURRENCY_GOODS, THIRD_CURRENCY_GOODS = 165, 166, 167
# Login refusals: the user is not known (a relogin with a key this server never gave); the device
# named is another user's, or the user's account is another device's.
UNKNOWN_USER, ANOTHERS_DEVICE = 2, 5
BUY_DONE, BUY_REFUSED, BUY_SECOND_SHORT, BUY_THIRD_SHORT = 1, 2, 3, 8
TOWER_KEY_DONE, TOWER_KEY_SHORT, TOWER_KEY_REFUSED = 1, 2, 3
ENCHANT_DONE, ENCHANT_REFUSED, ENCHANT_SECOND_SHORT, ENCHANT_FAILED = 1, 2, 3, 5
COMPOSE_DONE, COMPOSE_SECOND_SHORT, COMPOSE_FAILED, COMPOSE_REFUSED = 1, 2, 3, 4
# A new device holds what a new save holds: the currencies of the game's new-game values.
NEW_DEVICE_SECOND_CURRENCY, NEW_DEVICE_THIRD_CURRENCY = 5, 10
# Pending records: a continue, paid in the second currency at the game configuration's offer, and
# a skill learned or raised, paid at the skill table's price when the record says so.
CONTINUE_RECORD, SKILL_RECORD = 0, 1
# A record's sequence number lies below the next one's plus this many, and below the largest number.
SEQUENCE_WINDOW, SEQUENCE_LIMIT = 1 << 16, 0xFFFFFFFF
# The longest user key a device binds itself to (the game's are 32 hexadecimal digits).
MAX_USER_KEY = 128
LOOPBACK = ipaddress.ip_network("127.0.0.0/8")
# Wrong proofs of a device refused at once, the longest wait of a refusal after them, and the
# seconds without one after which they are forgotten.
FREE_GUESSES, LONGEST_REFUSAL, GUESSES_FORGOTTEN = 5, 60.0, 600.0
# The new devices an address may log in to the account server at once, as many more over each hour.
NEW_DEVICES = 50
# The devices or addresses counted at most before those with nothing left to count are forgotten.
COUNTED = 4096
# The notices a notice file may hold, and the characters of the longest.
NOTICES_MOST, NOTICE_MOST = 100, 1000
WELCOME_GIFT = {"GiftId": 1, "Message": "gift_welcome", "Goods": [{"Kind": SECOND_CURRENCY_GOODS, "Amount": 10}]}


class Unanswerable(ValueError):
    """A request whose answer would not fit a packet."""


def refusals():
    """What a request the server turns down raises: an unreadable payload, a missing login or
    device, an answer too large to send. (Protobuf is the records' own, loaded with them.)"""
    from google.protobuf.message import DecodeError

    return (DecodeError, LookupError, PermissionError, Unanswerable)


def default_state_path():
    base = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(base, "Morvask", "GameServer", "state.db")


def new_device(public_id, welcome=True):
    return {
        "second_currency": NEW_DEVICE_SECOND_CURRENCY,
        "third_currency": NEW_DEVICE_THIRD_CURRENCY,
        "currency": 0,
        "characters": {},
        "acked_sequence": 0,
        "gifts": [dict(WELCOME_GIFT)] if welcome else [],
        "next_gift": 2,
        "public_id": public_id,
    }


class Records(store.Store):
    """The server's store, with the rows its requests look for."""

    # A new device is given the welcome gift unless the server was started without it.
    welcome = True

    def device(self, device_id, create=False):
        maker = (lambda: new_device(len(self.state["devices"]) + 1, self.welcome)) if create else None
        return self.row("devices", device_id, maker)

    def account(self, key, create=False):
        return self.row("accounts", key, dict if create else None)

    def board(self, kind):
        return self.row("rankings", str(kind), dict)

    def value(self, name, default):
        return self.state["meta"].get(name, default)

    def set_value(self, name, value):
        self.state["meta"][name] = value
        self.touched.add(("meta", name))


def machine(address):
    """The address a peer's device rows count under: every loopback address is this machine."""
    return str(LOOPBACK) if ipaddress.ip_address(address) in LOOPBACK else address


def add_capped(value, amount):
    return min(store.CURRENCY_LIMIT, value + amount)


def read_items(path):
    """The item table's category, value range, usable flag, stack limit, grade, level and
    enchantable flag by item type (tab-separated, # comments)."""
    items = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.rstrip("\n").split("\t")
            items[int(cells[0])] = {
                "category": int(cells[3]),
                "low": float(cells[4]),
                "high": float(cells[5]),
                "usable": cells[9] == "yes",
                "stack": int(cells[10]),
                "grade": int(cells[12]),
                "level": int(cells[13]),
                "enchantable": cells[17] == "yes",
            }
    return items


def read_skill_prices(path):
    """The second-currency price of each skill level of the game's skill table: an active skill's
    rank by its row, a passive skill's level by its price tier."""
    prices, tiers, passive = {}, {}, []
    # The cells each kind of row holds after its kind.
    widths = {"active": 13, "tier": 16, "passive": 13}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            if not line.strip() or line.startswith("#"):
                continue
            kind, *cells = line.split()
            if kind in widths and len(cells) != widths[kind]:
                raise ValueError("line %d: %s with %d cells, not %d" % (number, kind, len(cells), widths[kind]))
            if kind == "active":
                prices[(int(cells[0]), int(cells[1]))] = int(cells[4])
            elif kind == "tier":
                tiers[int(cells[0])] = [int(cell) for cell in cells[6:16]]
            elif kind == "passive":
                passive.append((int(cells[0]), int(cells[2])))
    for skill, tier in passive:
        if tier not in tiers:
            raise ValueError("the passive skill %d names the tier %d, which is not there" % (skill, tier))
        for level, price in enumerate(tiers[tier], 1):
            prices[(skill, level)] = price
    return prices


def read_notices(path, catalogues):
    """The notices of the file, a list of text keys or texts, or the catalogue's without one."""
    if path is None:
        return catalogues
    with open(path, encoding="utf-8") as source:
        notices = battle.checked(json.load(source), list, 1, NOTICES_MOST, "notices")
    for number, notice in enumerate(notices):
        battle.checked(notice, str, 1, NOTICE_MOST, "notices[%d]" % number)
    return notices


def read_config(path):
    """The game data's configuration row by column name (its "Config" section: a header line, then
    the values)."""
    with open(path, encoding="utf-8") as source:
        lines = [line.strip() for line in source if line.strip() and not line.startswith("//")]
    section = lines.index("##Config")
    names, values = lines[section + 1].split(","), lines[section + 2].split(",")
    return {name: int(value) for name, value in zip(names, values)}


def enchant_price(step, row, level):
    """The first-currency price of an enchant step, as the client computes it, and the second's."""
    first = row["base"] + int(float(step) * row["factor"] / 100.0 * float(level * level) + 0.1)
    return first, first // 100 + 1


def stat_range(item, steps, level):
    """The least and the most a stat of the item holds at that enchant level: its table range as a
    drop rolls it (the least up to 12 % above its low end), raised step by step."""
    low, high = int(item["low"]), int(max(item["high"], item["low"] * DROP_ROLL)) + 1
    for step in range(level):
        low, high = enchanted(low, steps, step, item["category"]), enchanted(high, steps, step, item["category"])
    return low, high


def enchanted(value, steps, level, category):
    """A stat value raised from the item's level to the next by the steps' summed bonuses."""
    weight = 0.8 if category in (1, 2) else 0.6 if category in (3, 4) else 1.0
    current = sum(row["bonus"] for row in steps[:level])
    upcoming = current + steps[level]["bonus"]
    return int(value * ((100 + weight * upcoming) / (100 + weight * current)) + 0.5)


class Server:
    def __init__(
        self,
        records,
        store,
        catalogue,
        notices=(),
        forge=None,
        items=None,
        seed=None,
        wave=None,
        tables=None,
        limits=None,
        config=None,
        boxes=None,
        skills=None,
        least_floor=rankings.LEAST_FLOOR_SECONDS,
        device_allowance=NEW_DEVICES,
    ):
        self.game = records
        self.store = store
        self.catalogue = catalogue
        self.notices = list(notices)
        self.forge = forge or {"enchant": {}, "compose": {}}
        self.items = items or {}
        self.roll = random.Random(seed)
        self.wave = wave
        self.tables = tables or {}
        self.config = config or {}
        self.boxes = boxes or {}
        self.skills = skills or {}
        self.least_floor = least_floor
        # The device rows each address may still make: (allowance, when it was counted).
        self.device_allowance = device_allowance
        self.new_devices = {}
        # The wrong proofs of each device lately: (how many, when the last came).
        self.guesses = {}
        self.game_port = 0
        self.rankings = rankings.Rankings(self)
        self.rooms = rooms.Rooms(self)
        self.deliveries = deliveries.Deliveries(self)
        self.connections = connections.Connections(limits or connections.Limits(), log)
        self.pending = None
        self.numbers = set()
        # The connections logged in to an account, which its chat reaches.
        self.talkers = []
        self.refusals = refusals()

    def log(self, text):
        log(text)

    def now(self):
        return time.time()

    def message(self, name, payload=None, **fields):
        record = getattr(self.game, name)()
        if payload is not None:
            record.ParseFromString(payload)
            texts_checked(record)
        for key, value in fields.items():
            if isinstance(value, list):
                for entry in value:
                    item = getattr(record, key).add()
                    self.fill(item, entry)
            elif isinstance(value, dict):
                self.fill(getattr(record, key), value)
            else:
                setattr(record, key, value)
        return record

    def fill(self, record, values):
        for key, value in values.items():
            if isinstance(value, list):
                for entry in value:
                    self.fill(getattr(record, key).add(), entry)
            elif isinstance(value, dict):
                self.fill(getattr(record, key), value)
            else:
                setattr(record, key, value)

    def listen(self, port, conversation, quiet=False):
        """A port of the conversation; quiet, when its protocol has no keep-alive, so that a session
        logged in may wait between requests."""
        return self.connections.listen(
            port,
            (
                self.new_session,
                lambda session, ident, room, payload: self.receive(conversation, session, ident, payload),
                self.ended,
            ),
            logged_in,
            quiet,
        )

    def new_session(self, outbox, address):
        return {
            "out": outbox,
            "sequence": 0,
            "device": None,
            "account": None,
            "token": secrets.token_hex(8),
            "address": address,
        }

    def receive(self, conversation, session, ident, payload):
        if session.get("closing"):
            return
        handler = conversation.get(ident)
        if handler is None:
            log("message %d not handled" % ident)
            return
        self.request(handler, session, payload, ident)
        if session.get("closing"):
            # Once what it was answered before has gone out, and the wait it was given has passed.
            close, wait = session["out"].close, session.get("refused_after", 0)
            self.store.after_stored(lambda: self.connections.loop.call_later(wait, close) if wait else close())

    def ended(self, session):
        def leave():
            self.rooms.leave(session)
            self.numbers.discard(session.get("connection"))
            self.talkers = [talker for talker in self.talkers if talker is not session]

        self.act(leave, "a connection's end")

    def request(self, handler, session, payload, ident):
        self.act(lambda: handler(session, payload), "message %d" % ident, lambda: self.failed(session, ident, payload))

    def act(self, work, what, failure=list):
        """A request (or a tick of the server's own) as one transaction: its answers go out once
        its changes, and every change before them, are stored, and neither its changes nor its
        answers outlive a failure; a request turned down, or whose changes could not be stored,
        gets the answers failure() gives instead."""
        self.pending = []
        try:
            with self.store.transaction():
                work()
                for _, answer_ident, record, _ in self.pending:
                    if not wire.fits(record.ByteSize()):
                        raise Unanswerable("its answer %d does not fit a packet" % answer_ident)
        except self.refusals as error:
            log("%s refused: %s" % (what, error))
            pending = failure()
        except Exception as error:  # noqa: BLE001 - a request the server fails on still ends no one but itself
            log("%s failed: %s" % (what, "".join(traceback.format_exception(error)).strip()))
            pending = failure()
        else:
            pending = self.pending
        finally:
            self.pending = None
        if pending:
            self.store.after_stored(lambda: self.deliver_all(pending), lambda error: self.unstored(what, failure))

    def unstored(self, what, failure):
        log("%s refused: its changes were not stored" % what)
        self.deliver_all(failure())

    def deliver_all(self, pending):
        for answer in pending:
            self.deliver(*answer)

    def failed(self, session, ident, payload):
        """The protocol's failure answer to a request turned down, where it has one; where the
        device would take any answer for done, the connection's end once what went before is sent."""
        if ident in failures.ENDING and not session.get("closing"):
            session["closing"] = True
            self.store.after_stored(session["out"].close)
        failure = failures.failure_answer(self.game, ident, payload)
        return [] if failure is None or session.get("closing") else [(session, failure[0], failure[1], 0)]

    def send(self, session, ident, record, room=0):
        if self.pending is not None:
            self.pending.append((session, ident, record, room))
        else:
            self.deliver(session, ident, record, room)

    def deliver(self, session, ident, record, room):
        try:
            data = wire.frame(ident, record.SerializePartialToString(), session["sequence"], room)
        except ValueError as error:
            log("message %d not sent: %s" % (ident, error))
            return
        session["sequence"] += 1
        if not session["out"].put(data) and ident in deliveries.NUMBER_FIELDS:
            self.deliveries.never_sent(session, ident, record)

    def connection_number(self, session):
        """The connection's number, which no other open connection holds and a stranger cannot
        guess: a member binds its datagram channel with it."""
        if session.get("connection") is None:
            number = secrets.randbits(31) | 1
            while number in self.numbers:
                number = secrets.randbits(31) | 1
            self.numbers.add(number)
            session["connection"] = number
        return session["connection"]

    # The login server: a user key logs in and is given its account key and the game server.

    def on_login(self, session, payload):
        request = self.message("LoginReq", payload)
        name = request.LoginName
        if not name:
            self.send(session, LOGIN_ANSWER, self.message("LoginAns", Result=UNKNOWN_USER))
            return
        # The device the login names (the game conversation's requests act for it) stays with the
        # first user key that named it, a secret the device keeps in its settings; and a user key
        # with the first device it named.
        device = request.Field3
        owner = self.bound_key(device) if device else None
        held = self.bound_device(name)
        refusal = (
            "the device it names is another user key's"
            if owner not in (None, name)
            else "the user key's account is another device's"
            if device and held not in (None, device)
            else None
        )
        if refusal:
            log("login refused: %s" % refusal)
            self.send(session, LOGIN_ANSWER, self.message("LoginAns", Result=ANOTHERS_DEVICE))
            return
        key, account = self.account_of(name)
        if device:
            account["device"] = device
        answer = self.message(
            "LoginAns",
            Result=0,
            ConnectionNumber=self.connection_number(session),
            AccountKey=int(key),
            Servers={"Servers": [{"Field1": 1, "Host": "127.0.0.1", "Port": self.game_port, "Field5": 0, "Field6": 0}]},
        )
        self.send(session, LOGIN_ANSWER, answer)

    def on_relogin(self, session, payload):
        request = self.message("ReloginReq", payload)
        account = self.store.account(str(request.AccountKey))
        if account is None or account["login_name"] != request.LoginName:
            self.send(session, LOGIN_ANSWER, self.message("LoginAns", Result=UNKNOWN_USER))
            return
        session["account"] = str(request.AccountKey)
        session["device"] = account.get("device")
        self.send(
            session, LOGIN_ANSWER, self.message("LoginAns", Result=0, ConnectionNumber=self.connection_number(session))
        )

    def on_connection_check(self, session, payload):
        self.send(session, CONNECTION_CHECK, self.message("ConnectionCheck", payload))

    # The account server: the device's balances, characters, records, shop and gifts.

    def known(self, session, device_id=None):
        """The device of the connection's login; a request naming another is refused."""
        if session["device"] is None:
            raise PermissionError("a request before the login")
        if device_id and device_id != session["device"]:
            raise PermissionError("a request for another device")
        return self.store.device(session["device"])

    def bound_device(self, user_key):
        """The device the user key's account is bound to, if any."""
        return next(
            (a.get("device") for a in self.store.state["accounts"].values() if a["login_name"] == user_key), None
        )

    def account_of(self, user_key):
        """The user key's account key and account, made when the key has none."""
        accounts = self.store.state["accounts"]
        key = next((k for k, v in accounts.items() if v["login_name"] == user_key), None)
        if key is None:
            key = str(secrets.randbits(63) | 1)
            while key in accounts:
                key = str(secrets.randbits(63) | 1)
        account = self.store.account(key, create=True)
        account["login_name"] = user_key
        return key, account

    def bound_key(self, device_id):
        """The user key the login server bound the device to, if any."""
        return next(
            (a["login_name"] for a in self.store.state["accounts"].values() if a.get("device") == device_id), None
        )

    def on_session_login(self, session, payload):
        """A device logs in with a proof of the user key it is bound to, good once; one no server
        has bound yet is bound here to the key its login carries, which the proof must be made
        with. A login without a proof (a bare device id) ends the connection (after a wait, once
        the device has had a few wrong ones)."""
        request = self.message("SessionLoginReq", payload)
        if not request.DeviceId:
            raise LookupError("a login without a device")
        key = self.bound_key(request.DeviceId)
        device = self.store.device(request.DeviceId)
        binding = None
        if key is None:
            binding = request.Binding
            if not 0 < len(binding) <= MAX_USER_KEY or self.bound_device(binding) not in (None, request.DeviceId):
                session["closing"] = True
                raise PermissionError("an unbound device's login without a user key of its own")
            key = binding
        now = int(self.now() * 1000)
        at = proof.proven_at(request.Proof, key, request.DeviceId, now, device or {})
        if at is None:
            session["closing"], session["refused_after"] = True, self.guessed(request.DeviceId)
            raise PermissionError("a login without the device's proof")
        if device is None:
            self.new_device_row(session)
            device = self.store.device(request.DeviceId, create=True)
        if binding is not None:
            # Bound as the login server binds a device: the key's account names it from now on.
            self.account_of(binding)[1]["device"] = request.DeviceId
            log("a device bound at its first login")
        proof.take(device, at, now)
        session["device"] = request.DeviceId
        if not any(talker is session for talker in self.talkers):
            self.talkers.append(session)
        if request.CharacterName:
            device["characters"].setdefault(str(request.CharacterNumber), {})
            device["characters"][str(request.CharacterNumber)].update(
                {"name": request.CharacterName, "kind": request.CharacterKind}
            )
        device["language"] = request.Language
        answer = self.message("SessionLoginAns", ServerNumber=1)
        answer.Texts.extend(self.notices)
        self.send(session, SESSION_ANSWER, answer)
        # What was handed over and never taken comes at every login, not only with the day's report.
        self.send(
            session,
            GIFT_LIST,
            self.message("GiftListAns", Gifts=self.deliveries.page(self.deliveries.undelivered(session, device))),
        )

    def guessed(self, device_id):
        """The seconds a wrong proof for the device waits on its refusal: none for the first few,
        then twice as long for each more, so that guesses in a row come ever more slowly; a
        correct proof is let in at once whatever came before it. Wrong proofs are forgotten once
        none has come for a while."""
        now = self.now()
        count, last = self.guesses.get(device_id, (0, now))
        count = 1 if now - last > GUESSES_FORGOTTEN else count + 1
        if len(self.guesses) >= COUNTED:
            self.guesses = {key: (n, at) for key, (n, at) in self.guesses.items() if now - at <= GUESSES_FORGOTTEN}
        self.guesses[device_id] = (count, now)
        if count <= FREE_GUESSES:
            return 0
        return min(LONGEST_REFUSAL, 2.0 ** (count - FREE_GUESSES - 1))

    def new_device_row(self, session):
        """A connection makes one device row at most, and an address (this machine's whole loopback
        range one) as many as its allowance holds, which refills over an hour; past them the login
        is refused and its connection ended."""
        now = self.now()
        source = machine(session["address"])
        allowance, since = self.new_devices.get(source, (self.device_allowance, now))
        allowance = min(self.device_allowance, allowance + (now - since) * self.device_allowance / 3600.0)
        if session.get("made_device") or allowance < 1:
            session["closing"] = True
            raise PermissionError(
                "a new device beyond what %s may make" % ("one connection" if session.get("made_device") else source)
            )
        session["made_device"] = True
        if len(self.new_devices) >= COUNTED:
            # The sources whose allowance has refilled need no entry.
            self.new_devices = {
                key: (left, at)
                for key, (left, at) in self.new_devices.items()
                if left + (now - at) * self.device_allowance / 3600.0 < self.device_allowance
            }
        self.new_devices[source] = (allowance - 1, now)

    def on_record_sync(self, session, payload):
        request = self.message("RecordSyncReq", payload)
        device = self.known(session, request.DeviceId)
        self.apply_records(device, request.Records)
        self.settle_balance(device, request.SecondCurrency)
        self.send(
            session, RECORD_ANSWER, self.message("RecordSyncAns", AckedSequence=device["acked_sequence"], Field3=0)
        )

    def apply_records(self, device, records):
        """What the device did on its own, applied once each in the order of their sequence numbers:
        a continue paid its second-currency price, a skill paid with the second currency the skill
        table's price of the level it names. The counter starts at 0, so the first record to come is
        the one at the device's next number, not above the last acknowledged."""
        following = device.get("next_sequence", device["acked_sequence"] + 1 if device["acked_sequence"] else 0)
        for record in sorted(records, key=lambda r: r.Sequence):
            if record.Sequence < following:
                continue
            # The device numbers its records one by one: one far past the next is no record of it,
            # and the last number would leave no next one.
            if record.Sequence >= min(following + SEQUENCE_WINDOW, SEQUENCE_LIMIT):
                log("record %d refused: the next is %d" % (record.Sequence, following))
                break
            if record.Kind == CONTINUE_RECORD:
                device["second_currency"] = max(0, device["second_currency"] - self.config["offer"])
            elif record.Kind == SKILL_RECORD and record.SkillDetail.PaidWithSecondCurrency:
                self.charge_skill(device, record)
            elif record.Kind == deliveries.DELIVERED_RECORD:
                self.deliveries.acknowledge(device, record.Delivery)
            device["acked_sequence"], following = record.Sequence, record.Sequence + 1
            device["next_sequence"] = following

    def settle_balance(self, device, uploaded):
        """The balance the device uploads beside its records, once they are applied: one below the
        server's is second currency spent where the protocol keeps no record (an item quest finished
        at once for its cost), and is taken; one above is never taken, as only the server gives."""
        if uploaded < device["second_currency"]:
            log("the device spent %d without a record" % (device["second_currency"] - uploaded))
            device["second_currency"] = uploaded

    def charge_skill(self, device, record):
        """A skill level the table does not sell, or one the balance does not cover, is not charged:
        the record is still acknowledged, and the next product list gives the device the server's balance."""
        skill = (record.SkillDetail.SkillId, record.SkillDetail.SkillLevel)
        price = self.skills.get(skill)
        if price is None:
            log("skill record %d refused: no skill %d of level %d" % ((record.Sequence,) + skill))
        elif device["second_currency"] < price:
            log("skill record %d refused: %d asked of %d" % (record.Sequence, price, device["second_currency"]))
        else:
            device["second_currency"] -= price

    def on_product_list(self, session, payload):
        request = self.message("ProductListReq", payload)
        device = self.known(session, request.Records.DeviceId)
        self.apply_records(device, request.Records.Records)
        if request.HasField("Records"):
            self.settle_balance(device, request.Records.SecondCurrency)
        answer = self.message(
            "ProductListAns",
            Field1=0,
            SecondCurrency=device["second_currency"],
            ThirdCurrency=device["third_currency"],
            AckedSequence=device["acked_sequence"],
            Products=self.catalogue,
        )
        self.send(session, PRODUCT_LIST_ANSWER, answer)

    def on_product_buy(self, session, payload):
        request = self.message("ProductBuyReq", payload)
        fields = {"ProductId": request.ProductId, "Field7": 0}
        try:
            device = self.known(session, request.DeviceId)
        except PermissionError:
            device = None
        # A product the shop settles on the device is never the server's to grant.
        product = next((p for p in self.catalogue if p["ProductId"] == request.ProductId and p["BuyOnServer"]), None)
        if device is None or product is None:
            self.send(session, PRODUCT_BUY_ANSWER, self.message("ProductBuyAns", Result=BUY_REFUSED, **fields))
            return
        again = "buy %d %s" % (request.ProductId, request.RequestTime) if request.RequestTime else None
        if self.deliveries.answered_again(session, device, again):
            return
        second, third = product.get("SecondPrice", 0), product.get("ThirdPrice", 0)
        balances = {"SecondCurrency": device["second_currency"], "ThirdCurrency": device["third_currency"]}
        if device["second_currency"] < second:
            self.send(
                session,
                PRODUCT_BUY_ANSWER,
                self.message("ProductBuyAns", Result=BUY_SECOND_SHORT, **fields, **balances),
            )
            return
        if device["third_currency"] < third:
            self.send(
                session, PRODUCT_BUY_ANSWER, self.message("ProductBuyAns", Result=BUY_THIRD_SHORT, **fields, **balances)
            )
            return
        device["second_currency"] -= second
        device["third_currency"] -= third
        goods = [self.opened(device, entry) for entry in product.get("Goods", [])]
        self.grant(device, goods)
        self.deliveries.hand_over(
            session,
            device,
            PRODUCT_BUY_ANSWER,
            self.message(
                "ProductBuyAns",
                Result=BUY_DONE,
                Goods=goods,
                SecondCurrency=device["second_currency"],
                ThirdCurrency=device["third_currency"],
                **fields
            ),
            goods=goods,
            request=again,
        )

    def opened(self, device, entry):
        """A box is answered with what it holds, rolled by the catalogue's weights; equipment comes
        with a serial of its own."""
        contents = self.boxes.get(str(entry["Kind"]))
        if not contents:
            return entry
        pick = self.roll.randrange(sum(c["Weight"] for c in contents))
        for chosen in contents:
            pick -= chosen["Weight"]
            if pick < 0:
                break
        item = self.items.get(chosen["Kind"])
        goods = {"Kind": chosen["Kind"], "Amount": chosen["Amount"]}
        if item is not None and item["category"] <= EQUIPMENT_CATEGORY:
            goods["Serial"] = self.next_serial(device)
        return goods

    def grant(self, device, goods):
        for entry in goods:
            if entry["Kind"] == SECOND_CURRENCY_GOODS:
                device["second_currency"] = add_capped(device["second_currency"], entry["Amount"])
            elif entry["Kind"] == THIRD_CURRENCY_GOODS:
                device["third_currency"] = add_capped(device["third_currency"], entry["Amount"])

    def on_enchant(self, session, payload):
        request = self.message("EnchantItemReq", payload)
        device = self.known(session, request.DeviceId)
        item = self.items.get(request.ItemType)
        equipment = item is not None and item["category"] <= EQUIPMENT_CATEGORY and item["enchantable"]
        steps = self.forge["enchant"].get(str(item["grade"])) if equipment else None
        fields = {"ItemType": request.ItemType, "PaidWithSecondCurrency": request.Field10}
        if not steps or request.EnchantLevel >= len(steps):
            self.send(
                session,
                ENCHANT_ANSWER,
                self.message("EnchantItemAns", Result=ENCHANT_REFUSED, EnchantLevel=request.EnchantLevel, **fields),
            )
            return
        step = steps[request.EnchantLevel]
        low, high = stat_range(item, steps, request.EnchantLevel)
        stats = (request.ItemStat1, request.ItemStat2) if item["category"] == WEAPON_CATEGORY else (request.ItemStat1,)
        if any(not low <= stat <= high for stat in stats):
            log(
                "enchant of item %d refused: its stats %s are not %d to %d at level %d"
                % (request.ItemType, list(stats), low, high, request.EnchantLevel)
            )
            self.send(
                session,
                ENCHANT_ANSWER,
                self.message("EnchantItemAns", Result=ENCHANT_REFUSED, EnchantLevel=request.EnchantLevel, **fields),
            )
            return
        again = (
            "enchant %d %d %s" % (request.ItemSerial, request.EnchantLevel, request.RequestTime)
            if request.RequestTime
            else None
        )
        if self.deliveries.answered_again(session, device, again):
            return
        price = 0
        if request.Field10:
            price = enchant_price(request.EnchantLevel + 1, step, item["level"])[1]
            if device["second_currency"] < price:
                self.send(
                    session,
                    ENCHANT_ANSWER,
                    self.message(
                        "EnchantItemAns", Result=ENCHANT_SECOND_SHORT, EnchantLevel=request.EnchantLevel, **fields
                    ),
                )
                return
            device["second_currency"] -= price
        serial = request.ItemSerial or self.next_serial(device)
        if self.roll.randrange(100) < step["rate"]:
            level, result = request.EnchantLevel + 1, ENCHANT_DONE
            first = enchanted(request.ItemStat1, steps, request.EnchantLevel, item["category"])
            second = enchanted(request.ItemStat2, steps, request.EnchantLevel, item["category"])
        else:
            level, result, first, second = (
                request.EnchantLevel + 1,
                ENCHANT_FAILED,
                request.ItemStat1,
                request.ItemStat2,
            )
        device.setdefault("forged", []).append({"item": request.ItemType, "serial": serial, "result": result})
        self.deliveries.hand_over(
            session,
            device,
            ENCHANT_ANSWER,
            self.message(
                "EnchantItemAns",
                Result=result,
                EnchantLevel=level,
                ItemStat1=first,
                ItemStat2=second,
                ItemSerial=serial,
                **fields
            ),
            refund=price,
            request=again,
        )

    def next_serial(self, device):
        serial = device.get("next_serial", 1)
        device["next_serial"] = serial + 1
        return serial

    def on_compose(self, session, payload):
        request = self.message("ComposeItemReq", payload)
        device = self.known(session, request.DeviceId)
        row = self.forge["compose"].get(str(request.ItemType))
        fields = {"ItemType": request.ItemType, "PaidWithSecondCurrency": request.Field5}
        if row is None:
            self.send(session, COMPOSE_ANSWER, self.message("ComposeItemAns", Result=COMPOSE_REFUSED, **fields))
            return
        price = row["second_price"] if request.Field5 else 0
        if device["second_currency"] < price:
            self.send(session, COMPOSE_ANSWER, self.message("ComposeItemAns", Result=COMPOSE_SECOND_SHORT, **fields))
            return
        device["second_currency"] -= price
        result = COMPOSE_DONE if self.roll.randrange(100) < row["rate"] else COMPOSE_FAILED
        device.setdefault("forged", []).append({"item": request.ItemType, "result": result})
        self.deliveries.hand_over(
            session, device, COMPOSE_ANSWER, self.message("ComposeItemAns", Result=result, **fields), refund=price
        )

    def on_tower_key(self, session, payload):
        request = self.message("BuyTowerKeyReq", payload)
        device = self.known(session)
        price = self.config["towerKey"]
        # The device charges the price it sends: another than the server's is refused, so both take the same.
        if request.Price != price:
            self.send(session, TOWER_KEY_ANSWER, self.message("BuyTowerKeyAns", Result=TOWER_KEY_REFUSED))
            return
        if device["second_currency"] < price:
            self.send(session, TOWER_KEY_ANSWER, self.message("BuyTowerKeyAns", Result=TOWER_KEY_SHORT))
            return
        device["second_currency"] -= price
        device["tower_keys"] = 5
        self.deliveries.hand_over(
            session, device, TOWER_KEY_ANSWER, self.message("BuyTowerKeyAns", Result=TOWER_KEY_DONE), refund=price
        )

    def on_character_report(self, session, payload):
        request = self.message("CharacterReportReq", payload)
        device = self.known(session)
        # The report's balances are the device's word: the first currency is the device's own and
        # never stored, and the others the server holds are logged when the report disagrees.
        held = (device["second_currency"], device["third_currency"])
        if (request.SecondCurrency, request.ThirdCurrency) != held:
            log(
                "the character report's balances %d, %d are not the server's %d, %d: not taken"
                % ((request.SecondCurrency, request.ThirdCurrency) + held)
            )
        device["reported"] = [
            {
                "level": c.Level,
                "kind": c.Kind,
                "capacity": c.InventoryCapacity,
                "equipped": [[e.ItemType, e.EnchantLevel, e.Power] for e in c.EquippedItems],
            }
            for c in request.Characters
        ]
        gifts = self.deliveries.page(device["gifts"] + self.deliveries.undelivered(session, device))
        self.send(session, GIFT_LIST, self.message("GiftListAns", Gifts=gifts))

    def on_receive_gift(self, session, payload):
        request = self.message("OpRecvGiftReq", payload)
        device = self.known(session)
        gift = next((g for g in device["gifts"] if g["GiftId"] == request.GiftId), None)
        if gift is None:
            # Goods handed over before and never acknowledged come again; a gift taken is taken.
            if not self.deliveries.claimed(session, device, request.GiftId):
                self.send(
                    session, RECEIVE_GIFT_ANSWER, self.message("OpRecvGiftAns", Field1=request.GiftId, Success=False)
                )
            return
        device["gifts"].remove(gift)
        self.grant(device, gift["Goods"])
        self.deliveries.hand_over(
            session,
            device,
            RECEIVE_GIFT_ANSWER,
            self.message("OpRecvGiftAns", Success=True, Goods=gift["Goods"]),
            number=gift["GiftId"],
            goods=gift["Goods"],
            message=gift.get("Message"),
        )

    def on_save_state_report(self, session, payload):
        request = self.message("SaveStateReportReq", payload)
        self.known(session)["load_result"] = request.LoadResult

    def on_item_dispose(self, session, payload):
        request = self.message("ItemDisposeReq", payload)
        self.known(session).setdefault("disposed", []).append(json_safe(request))

    # Ranking names carry the device's public number, never its id or the user key.
    def ranking_name(self, device, character):
        return "%d+%s+%d" % (device["public_id"], character.get("name", ""), device.get("language", 2))

    def on_profile(self, session, payload):
        request = self.message("ProfileReq", payload)
        device = self.known(session)
        character = device["characters"].setdefault(str(request.CharacterNumber), {})
        character.update({"name": request.CharacterName, "kind": request.CharacterKind})
        self.rankings.roll_over(self.now())
        self.rankings.record_floor(device, self.ranking_name(device, character) + "+0", request.Value)
        self.send(session, PROFILE_ANSWER, self.message("ProfileAns", ThirdCurrencyGain=0))

    def on_chat(self, session, payload):
        """A line said outside a room reaches every other logged-in player; the speaker has listed it already."""
        self.known(session)
        line = self.message("ChatMessage", payload)
        line.RoomNumber = 0
        for talker in list(self.talkers):
            if talker is not session:
                self.send(talker, CHAT, line)

    def conversations(self):
        login = {LOGIN: self.on_login}
        # A tower floor's record comes on the game conversation the tower plays in.
        game = {RELOGIN: self.on_relogin, CONNECTION_CHECK: self.on_connection_check, PROFILE: self.on_profile}
        account = {
            SESSION_LOGIN: self.on_session_login,
            RECORD_SYNC: self.on_record_sync,
            PRODUCT_LIST: self.on_product_list,
            PRODUCT_BUY: self.on_product_buy,
            TOWER_KEY: self.on_tower_key,
            CHARACTER_REPORT: self.on_character_report,
            RECEIVE_GIFT: self.on_receive_gift,
            SAVE_STATE_REPORT: self.on_save_state_report,
            ITEM_DISPOSE: self.on_item_dispose,
            PROFILE: self.on_profile,
            CHAT: self.on_chat,
            ENCHANT: self.on_enchant,
            COMPOSE: self.on_compose,
        }
        for conversation in (game, account):
            conversation.update(self.rankings.handlers())
        game.update(self.rooms.handlers())
        return login, game, account


def logged_in(session):
    """Logged in to a device (the account conversation) or an account (the game conversation)."""
    return session["device"] is not None or session["account"] is not None


def texts_checked(record):
    """A parsed record whose texts all are UTF-8: the parser hands a text that is not over as bytes."""
    for field, value in record.ListFields():
        values = value if field.label == field.LABEL_REPEATED else [value]
        for entry in values:
            if field.type == field.TYPE_MESSAGE:
                texts_checked(entry)
            elif isinstance(entry, bytes) and field.type == field.TYPE_STRING:
                from google.protobuf.message import DecodeError

                raise DecodeError("the text of %s is not UTF-8" % field.full_name)


def json_safe(record):
    from google.protobuf import json_format

    return json_format.MessageToDict(record, preserving_proto_field_name=True)


def log(text):
    sys.stderr.write("gameserver: %s\n" % text)
    sys.stderr.flush()


def gathered(here, name, *repository):
    """A game data file: gathered beside the server in a build, in the repository the game's own."""
    beside = os.path.join(here, name)
    return beside if os.path.exists(beside) else os.path.join(here, "..", "..", *repository, name)


def main(arguments=None):
    parser = argparse.ArgumentParser(description="Morvask's game server on 127.0.0.1")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--state", default=default_state_path())
    parser.add_argument("--dump", action="store_true")
    parser.add_argument("--catalogue", default=os.path.join(here, "catalogue.json"))
    parser.add_argument("--records", default=here)
    parser.add_argument("--items", default=gathered(here, "ItemDefinitions.tsv", "data", "tables"))
    parser.add_argument("--config", default=gathered(here, "GameConfig.txt", "data", "content"))
    parser.add_argument("--seed", type=int)
    parser.add_argument("--period-ended", action="store_true")
    parser.add_argument("--no-welcome-gift", action="store_true")
    parser.add_argument("--no-notices", action="store_true")
    parser.add_argument("--notices")
    parser.add_argument("--wave", default=os.path.join(here, "wave.json"))
    parser.add_argument("--tables", default=gathered(here, "monsters.txt", "tables"))
    parser.add_argument("--skills", default=gathered(here, "skills.txt", "tables"))
    parser.add_argument("--login-port", type=int, default=9997)
    parser.add_argument("--game-port", type=int, default=9996)
    parser.add_argument("--account-port", type=int, default=9995)
    defaults = connections.Limits()
    parser.add_argument("--max-connections", type=int, default=defaults.connections)
    parser.add_argument("--max-per-address", type=int, default=defaults.per_address)
    parser.add_argument("--idle-seconds", type=float, default=defaults.idle_seconds)
    parser.add_argument("--address-prefix", type=int, default=defaults.prefix)
    parser.add_argument("--quiet-seconds", type=float, default=defaults.quiet_seconds)
    parser.add_argument("--release-seconds", type=float, default=30.0)
    parser.add_argument("--least-floor-seconds", type=float, default=rankings.LEAST_FLOOR_SECONDS)
    parser.add_argument("--new-devices", type=int, default=NEW_DEVICES)
    options = parser.parse_args(arguments)
    try:
        records = Records(options.state)
        records.welcome = not options.no_welcome_gift
    except (ValueError, OSError) as error:
        log("the state cannot be read: %s" % error)
        return 1
    if options.dump:
        print(records.dump())
        return 0
    if options.period_ended:
        # The next ranking request pays the boards' rewards and starts a new period.
        with records.transaction():
            records.set_value("period_end", 0)
    sys.path.insert(0, options.records)
    import records_pb2  # noqa: E402 - generated beside the server by the build

    with open(options.catalogue, encoding="utf-8") as source:
        content = json.load(source)
    catalogue = content["products"]
    try:
        notices = [] if options.no_notices else read_notices(options.notices, content.get("notices", []))
    except (ValueError, OSError, RecursionError) as error:
        log("the notice file %s cannot be read: %s" % (options.notices, error))
        return 1
    try:
        items = read_items(options.items)
        config = read_config(options.config)
    except (ValueError, OSError, IndexError) as error:
        log("the item table or the game configuration cannot be read: %s" % error)
        return 1
    try:
        skills = read_skill_prices(options.skills)
    except (ValueError, OSError) as error:
        log("the skill table %s cannot be read: %s" % (options.skills, error))
        return 1
    try:
        tables = battle.read_tables(options.tables)
    except (ValueError, OSError, IndexError) as error:
        log("the monster tables %s cannot be read: %s" % (options.tables, error))
        return 1
    try:
        wave = battle.read_wave(options.wave, tables, items)
    except (ValueError, OSError, RecursionError) as error:
        log("the wave file %s cannot be read: %s" % (options.wave, error))
        return 1
    limits = connections.Limits(
        options.max_connections,
        options.max_per_address,
        options.idle_seconds,
        prefix=options.address_prefix,
        quiet_seconds=options.quiet_seconds,
    )
    server = Server(
        records_pb2,
        records,
        catalogue,
        notices,
        content.get("forge"),
        items,
        options.seed,
        wave,
        tables,
        limits,
        config,
        content.get("boxes"),
        skills,
        options.least_floor_seconds,
        options.new_devices,
    )
    try:
        asyncio.run(serve(server, records, options))
    except KeyboardInterrupt:
        pass
    records.close()
    return 0


def read_input(stream, loop, lines):
    """The stream's lines handed to the loop's queue, then None for its end; a loop that ended
    first (on "quit", its input still open) takes no more, and the reader ends quietly."""
    try:
        for line in stream:
            loop.call_soon_threadsafe(lines.put_nowait, line.strip())
        loop.call_soon_threadsafe(lines.put_nowait, None)
    except RuntimeError:
        if not loop.is_closed():
            raise


async def serve(server, records, options):
    """The server's ports on this thread's loop until its input says to end: "quit", or its end."""
    loop = asyncio.get_running_loop()
    records.write_behind(
        loop, lambda error: log("a write failed, its requests unanswered: %s" % store.described(records.path, error))
    )
    login, game, account = server.conversations()
    await server.rooms.listen_datagrams()
    server.game_port = server.listen(options.game_port, game)
    login_port = server.listen(options.login_port, login)
    # The account conversation has no keep-alive: its client stays quiet between requests.
    account_port = server.listen(options.account_port, account, quiet=True)
    print("ports %d %d %d" % (login_port, server.game_port, account_port), flush=True)
    lines = asyncio.Queue()
    threading.Thread(target=read_input, args=(sys.stdin, loop, lines), daemon=True).start()
    while True:
        line = await lines.get()
        if line == "quit":
            return
        if line == "release":
            log("released by its starter: it ends once unused for %g seconds" % options.release_seconds)
            await server.connections.until_unused(options.release_seconds)
            return
        if line is None:
            # A pipe's end is its starter gone (a player that was killed): the server goes with it.
            # Started without input (from /dev/null), it runs until Ctrl-C.
            if stat.S_ISFIFO(os.fstat(sys.stdin.fileno()).st_mode):
                return
            await asyncio.Event().wait()


if __name__ == "__main__":
    sys.exit(main())
