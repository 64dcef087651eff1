#!/usr/bin/python3
"""Morvask's game server for the tests and the demo: the login server, the game server and the
account server of the game server protocol on 127.0.0.1, keeping accounts, characters, currencies,
inventories, gifts, rankings and tower records in a state file of its own (JSON, owner-only); a
room's match is a battle against the wave of the wave file (battle.py).

Usage: gameserver.py [--state FILE] [--catalogue FILE] [--items FILE] [--login-port 9997]
                     [--game-port 9996] [--account-port 9995] [--records DIR] [--seed N]
                     [--wave FILE] [--tables FILE]
A port of 0 takes a free one. The first line printed is "ports <login> <game> <account>".
--records names the folder of records_pb2.py (by default the script's own folder); --items the
item table whose grades and levels price enchanting (by default ItemDefinitions.tsv beside the
script, else the game data's); --seed fixes the enchant and compose rolls; --wave the battle's
monsters and --tables the monster tables whose level-1 statistics they take.
"""
import argparse
import json
import os
import random
import secrets
import socket
import stat
import sys
import tempfile
import threading

import battle
import rankings
import rooms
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
CONNECTION_CHECK = 12

FIRST_CURRENCY_GOODS, SECOND_CURRENCY_GOODS, THIRD_CURRENCY_GOODS = 165, 166, 167
CURRENCY_LIMIT = 4000000000
# Login refusals: the user is not known (a relogin with a key this server never gave).
UNKNOWN_USER = 2
BUY_DONE, BUY_REFUSED, BUY_SECOND_SHORT, BUY_THIRD_SHORT = 1, 2, 3, 8
TOWER_KEY_DONE, TOWER_KEY_SHORT = 1, 2
ENCHANT_DONE, ENCHANT_REFUSED, ENCHANT_SECOND_SHORT, ENCHANT_FAILED = 1, 2, 3, 5
COMPOSE_DONE, COMPOSE_SECOND_SHORT, COMPOSE_FAILED, COMPOSE_REFUSED = 1, 2, 3, 4
# A new device holds what a new save holds: the second currency of the game's new-game values.
NEW_DEVICE_SECOND_CURRENCY = 5
# A pending record of a continue, paid in the second currency at the game configuration's offer.
CONTINUE_RECORD = 0
WELCOME_GIFT = {"GiftId": 1, "Message": "gift_welcome", "Goods": [{"Kind": SECOND_CURRENCY_GOODS, "Amount": 10}]}


def default_state_path():
    base = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(base, "Morvask", "GameServer", "state.json")


class Store:
    """The server's records, written whole to the state file after every change (a temporary file
    renamed over it, so a crash leaves the old state or the new one)."""

    def __init__(self, path):
        self.path = path
        self.lock = threading.RLock()
        self.state = {"accounts": {}, "devices": {}, "rankings": {}, "next_connection": 1}
        if os.path.exists(path):
            with open(path, encoding="utf-8") as source:
                loaded = json.load(source)
            if not isinstance(loaded, dict) or not isinstance(loaded.get("devices"), dict):
                raise ValueError("%s is not a game server state file" % path)
            self.state.update(loaded)

    def save(self):
        folder = os.path.dirname(os.path.abspath(self.path))
        os.makedirs(folder, mode=0o700, exist_ok=True)
        handle, temporary = tempfile.mkstemp(dir=folder, prefix=".state-")
        with os.fdopen(handle, "w", encoding="utf-8") as target:
            json.dump(self.state, target, indent=1, sort_keys=True)
        os.chmod(temporary, 0o600)
        os.replace(temporary, self.path)

    def connection_number(self):
        number = self.state["next_connection"]
        self.state["next_connection"] = number + 1
        return number

    def device(self, device_id, create=False):
        devices = self.state["devices"]
        if device_id not in devices and create:
            devices[device_id] = {"second_currency": NEW_DEVICE_SECOND_CURRENCY, "third_currency": 0, "currency": 0, "characters": {},
                                  "acked_sequence": 0, "gifts": [dict(WELCOME_GIFT)], "next_gift": 2, "public_id": len(devices) + 1}
        return devices.get(device_id)


def add_capped(value, amount):
    return min(CURRENCY_LIMIT, value + amount)


def read_items(path):
    """The item table's category, grade, level and enchantable flag by item type (tab-separated,
    # comments)."""
    items = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.rstrip("\n").split("\t")
            items[int(cells[0])] = {"category": int(cells[3]), "grade": int(cells[12]), "level": int(cells[13]),
                                    "enchantable": cells[17] == "yes"}
    return items


def read_continue_price(path):
    """The second-currency price of a continue: the "offer" column of the game configuration's
    first row (comment lines start with //, the section line with ##)."""
    rows = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.strip() and not line.startswith("//") and not line.startswith("##"):
                rows.append(line.strip().split(","))
    return int(rows[1][rows[0].index("offer")])


def enchant_price(step, row, level):
    """The first-currency price of an enchant step, as the client computes it, and the second's."""
    first = row["base"] + int(float(step) * row["factor"] / 100.0 * float(level * level) + 0.1)
    return first, first // 100 + 1


def enchanted(value, steps, level, category):
    """A stat value raised from the item's level to the next by the steps' summed bonuses."""
    weight = 0.8 if category in (1, 2) else 0.6 if category in (3, 4) else 1.0
    current = sum(row["bonus"] for row in steps[:level])
    upcoming = current + steps[level]["bonus"]
    return int(value * ((100 + weight * upcoming) / (100 + weight * current)) + 0.5)


class Server:
    def __init__(self, records, store, catalogue, notices=(), forge=None, items=None, seed=None, wave=None, tables=None,
                 continue_price=0):
        self.game = records
        self.store = store
        self.catalogue = catalogue
        self.notices = list(notices)
        self.forge = forge or {"enchant": {}, "compose": {}}
        self.items = items or {}
        self.roll = random.Random(seed)
        self.wave = wave
        self.tables = tables or {}
        self.continue_price = continue_price
        self.game_port = 0
        self.rankings = rankings.Rankings(self)
        self.rooms = rooms.Rooms(self)

    def log(self, text):
        log(text)

    def message(self, name, payload=None, **fields):
        record = getattr(self.game, name)()
        if payload is not None:
            record.ParseFromString(payload)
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

    def listen(self, port, conversation):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", port))
        listener.listen(16)
        threading.Thread(target=self.accept, args=(listener, conversation), daemon=True).start()
        return listener.getsockname()[1]

    def accept(self, listener, conversation):
        while True:
            try:
                sock, _ = listener.accept()
            except OSError:
                return
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=self.serve, args=(sock, conversation), daemon=True).start()

    def serve(self, sock, conversation):
        session = {"sock": sock, "sequence": 0, "device": None, "account": None}
        try:
            while True:
                packet = wire.read_packet(sock)
                if packet is None:
                    return
                ident, room, payload = packet
                handler = conversation.get(ident)
                if handler is None:
                    log("message %d not handled" % ident)
                    continue
                try:
                    with self.store.lock:
                        handler(session, payload)
                except Exception as error:  # noqa: BLE001 - a bad request is the client's, not the server's end
                    log("message %d refused: %s" % (ident, error))
        except OSError:
            return
        finally:
            with self.store.lock:
                self.rooms.leave(session)
            sock.close()

    def send(self, session, ident, record, room=0):
        with self.store.lock:
            data = wire.frame(ident, record.SerializePartialToString(), session["sequence"], room)
            session["sequence"] += 1
            session["sock"].sendall(data)

    # The login server: a user key logs in and is given its account key and the game server.

    def on_login(self, session, payload):
        request = self.message("LoginReq", payload)
        accounts = self.store.state["accounts"]
        name = request.LoginName
        if not name:
            self.send(session, LOGIN_ANSWER, self.message("LoginAns", Result=UNKNOWN_USER))
            return
        key = next((k for k, v in accounts.items() if v["login_name"] == name), None)
        if key is None:
            key = str(secrets.randbits(63) | 1)
            accounts[key] = {"login_name": name}
        # The device the login names: the game conversation's rankings answer with its own entries.
        if request.Field3:
            accounts[key]["device"] = request.Field3
        answer = self.message("LoginAns", Result=0, ConnectionNumber=self.store.connection_number(), AccountKey=int(key),
                              Servers={"Servers": [{"Field1": 1, "Host": "127.0.0.1", "Port": self.game_port,
                                                    "Field5": 0, "Field6": 0}]})
        self.store.save()
        self.send(session, LOGIN_ANSWER, answer)

    def on_relogin(self, session, payload):
        request = self.message("ReloginReq", payload)
        account = self.store.state["accounts"].get(str(request.AccountKey))
        if account is None or account["login_name"] != request.LoginName:
            self.send(session, LOGIN_ANSWER, self.message("LoginAns", Result=UNKNOWN_USER))
            return
        session["account"] = str(request.AccountKey)
        session["device"] = account.get("device")
        session["connection"] = self.store.connection_number()
        self.send(session, LOGIN_ANSWER, self.message("LoginAns", Result=0, ConnectionNumber=session["connection"]))

    def on_connection_check(self, session, payload):
        self.send(session, CONNECTION_CHECK, self.message("ConnectionCheck", payload))

    # The account server: the device's balances, characters, records, shop and gifts.

    def known(self, session, device_id=None):
        device = self.store.device(device_id if device_id else session["device"] or "")
        if device is None:
            raise LookupError("unknown device")
        return device

    def on_session_login(self, session, payload):
        request = self.message("SessionLoginReq", payload)
        if not request.DeviceId:
            raise LookupError("a login without a device")
        device = self.store.device(request.DeviceId, create=True)
        session["device"] = request.DeviceId
        if request.CharacterName:
            device["characters"].setdefault(str(request.CharacterNumber), {})
            device["characters"][str(request.CharacterNumber)].update(
                {"name": request.CharacterName, "kind": request.CharacterKind})
        device["language"] = request.Language
        self.store.save()
        answer = self.message("SessionLoginAns", ServerNumber=1)
        answer.Texts.extend(self.notices)
        self.send(session, SESSION_ANSWER, answer)

    def apply_records(self, device, records):
        """Takes the price of each continue not yet acknowledged, so that a record sent again
        (its answer lost) is paid once."""
        for record in sorted(records, key=lambda r: r.Sequence):
            if record.Sequence <= device["acked_sequence"]:
                continue
            if record.Kind == CONTINUE_RECORD:
                device["second_currency"] = max(0, device["second_currency"] - self.continue_price)
            device["acked_sequence"] = record.Sequence

    def on_record_sync(self, session, payload):
        request = self.message("RecordSyncReq", payload)
        device = self.known(session, request.DeviceId)
        self.apply_records(device, request.Records)
        self.store.save()
        self.send(session, RECORD_ANSWER, self.message("RecordSyncAns", AckedSequence=device["acked_sequence"], Field3=0))

    def on_product_list(self, session, payload):
        device = self.known(session)
        request = self.message("ProductListReq", payload)
        if request.HasField("Records"):
            self.apply_records(device, request.Records.Records)
            self.store.save()
        answer = self.message("ProductListAns", Field1=0, SecondCurrency=device["second_currency"],
                              ThirdCurrency=device["third_currency"], AckedSequence=device["acked_sequence"],
                              Products=self.catalogue)
        self.send(session, PRODUCT_LIST_ANSWER, answer)

    def on_product_buy(self, session, payload):
        request = self.message("ProductBuyReq", payload)
        device = self.store.device(request.DeviceId or session["device"] or "")
        product = next((p for p in self.catalogue if p["ProductId"] == request.ProductId), None)
        fields = {"ProductId": request.ProductId, "Field7": 0}
        if device is None or product is None:
            self.send(session, PRODUCT_BUY_ANSWER, self.message("ProductBuyAns", Result=BUY_REFUSED, **fields))
            return
        second, third = product.get("SecondPrice", 0), product.get("ThirdPrice", 0)
        balances = {"SecondCurrency": device["second_currency"], "ThirdCurrency": device["third_currency"]}
        if device["second_currency"] < second:
            self.send(session, PRODUCT_BUY_ANSWER, self.message("ProductBuyAns", Result=BUY_SECOND_SHORT, **fields, **balances))
            return
        if device["third_currency"] < third:
            self.send(session, PRODUCT_BUY_ANSWER, self.message("ProductBuyAns", Result=BUY_THIRD_SHORT, **fields, **balances))
            return
        device["second_currency"] -= second
        device["third_currency"] -= third
        goods = product.get("Goods", [])
        self.grant(device, goods)
        self.store.save()
        self.send(session, PRODUCT_BUY_ANSWER, self.message(
            "ProductBuyAns", Result=BUY_DONE, Goods=goods, SecondCurrency=device["second_currency"],
            ThirdCurrency=device["third_currency"], **fields))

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
        equipment = item is not None and item["category"] <= 5 and item["enchantable"]
        steps = self.forge["enchant"].get(str(item["grade"])) if equipment else None
        fields = {"ItemType": request.ItemType, "PaidWithSecondCurrency": request.Field10}
        if not steps or request.EnchantLevel >= len(steps):
            self.send(session, ENCHANT_ANSWER, self.message("EnchantItemAns", Result=ENCHANT_REFUSED,
                                                            EnchantLevel=request.EnchantLevel, **fields))
            return
        step = steps[request.EnchantLevel]
        if request.Field10:
            price = enchant_price(request.EnchantLevel + 1, step, item["level"])[1]
            if device["second_currency"] < price:
                self.send(session, ENCHANT_ANSWER, self.message("EnchantItemAns", Result=ENCHANT_SECOND_SHORT,
                                                                EnchantLevel=request.EnchantLevel, **fields))
                return
            device["second_currency"] -= price
        serial = request.ItemSerial or self.next_serial(device)
        if self.roll.randrange(100) < step["rate"]:
            level, result = request.EnchantLevel + 1, ENCHANT_DONE
            first = enchanted(request.ItemStat1, steps, request.EnchantLevel, item["category"])
            second = enchanted(request.ItemStat2, steps, request.EnchantLevel, item["category"])
        else:
            level, result, first, second = request.EnchantLevel + 1, ENCHANT_FAILED, request.ItemStat1, request.ItemStat2
        device.setdefault("forged", []).append({"item": request.ItemType, "serial": serial, "result": result})
        self.store.save()
        self.send(session, ENCHANT_ANSWER, self.message(
            "EnchantItemAns", Result=result, EnchantLevel=level, ItemStat1=first, ItemStat2=second, ItemSerial=serial,
            **fields))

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
        if request.Field5:
            if device["second_currency"] < row["second_price"]:
                self.send(session, COMPOSE_ANSWER, self.message("ComposeItemAns", Result=COMPOSE_SECOND_SHORT, **fields))
                return
            device["second_currency"] -= row["second_price"]
        result = COMPOSE_DONE if self.roll.randrange(100) < row["rate"] else COMPOSE_FAILED
        device.setdefault("forged", []).append({"item": request.ItemType, "result": result})
        self.store.save()
        self.send(session, COMPOSE_ANSWER, self.message("ComposeItemAns", Result=result, **fields))

    def on_tower_key(self, session, payload):
        request = self.message("BuyTowerKeyReq", payload)
        device = self.known(session)
        if request.Price == 0 or device["second_currency"] < request.Price:
            self.send(session, TOWER_KEY_ANSWER, self.message("BuyTowerKeyAns", Result=TOWER_KEY_SHORT))
            return
        device["second_currency"] -= request.Price
        device["tower_keys"] = 5
        self.store.save()
        self.send(session, TOWER_KEY_ANSWER, self.message("BuyTowerKeyAns", Result=TOWER_KEY_DONE))

    def on_character_report(self, session, payload):
        request = self.message("CharacterReportReq", payload)
        device = self.known(session)
        device["currency"] = request.Currency
        device["reported"] = [{"level": c.Level, "kind": c.Kind, "capacity": c.InventoryCapacity,
                               "equipped": [[e.ItemType, e.EnchantLevel, e.Power] for e in c.EquippedItems]}
                              for c in request.Characters]
        self.store.save()
        self.send(session, GIFT_LIST, self.message("GiftListAns", Gifts=device["gifts"]))

    def on_receive_gift(self, session, payload):
        request = self.message("OpRecvGiftReq", payload)
        device = self.known(session)
        gift = next((g for g in device["gifts"] if g["GiftId"] == request.GiftId), None)
        if gift is None:
            self.send(session, RECEIVE_GIFT_ANSWER, self.message("OpRecvGiftAns", Field1=request.GiftId, Success=False))
            return
        device["gifts"].remove(gift)
        self.grant(device, gift["Goods"])
        self.store.save()
        self.send(session, RECEIVE_GIFT_ANSWER, self.message("OpRecvGiftAns", Field1=request.GiftId, Success=True,
                                                             Goods=gift["Goods"]))

    def on_save_state_report(self, session, payload):
        request = self.message("SaveStateReportReq", payload)
        self.known(session)["load_result"] = request.LoadResult
        self.store.save()

    def on_item_dispose(self, session, payload):
        request = self.message("ItemDisposeReq", payload)
        self.known(session).setdefault("disposed", []).append(json_safe(request))
        self.store.save()

    # Ranking names carry the device's public number, never its id or the user key.
    def ranking_name(self, device, character):
        return "%d+%s+%d" % (device["public_id"], character.get("name", ""), device.get("language", 2))

    def on_profile(self, session, payload):
        request = self.message("ProfileReq", payload)
        device = self.known(session)
        character = device["characters"].setdefault(str(request.CharacterNumber), {})
        character.update({"name": request.CharacterName, "kind": request.CharacterKind})
        tower = self.store.state["rankings"].setdefault("0", {})
        name = self.ranking_name(device, character) + "+0"
        tower[name] = max(tower.get(name, 0), request.Value)
        self.store.save()
        self.send(session, PROFILE_ANSWER, self.message("ProfileAns", ThirdCurrencyGain=0))

    def on_chat(self, session, payload):
        self.send(session, CHAT, self.message("ChatMessage", payload))

    def conversations(self):
        login = {LOGIN: self.on_login}
        game = {RELOGIN: self.on_relogin, CONNECTION_CHECK: self.on_connection_check}
        account = {
            SESSION_LOGIN: self.on_session_login, RECORD_SYNC: self.on_record_sync, PRODUCT_LIST: self.on_product_list,
            PRODUCT_BUY: self.on_product_buy, TOWER_KEY: self.on_tower_key, CHARACTER_REPORT: self.on_character_report,
            RECEIVE_GIFT: self.on_receive_gift, SAVE_STATE_REPORT: self.on_save_state_report,
            ITEM_DISPOSE: self.on_item_dispose, PROFILE: self.on_profile, CHAT: self.on_chat,
            ENCHANT: self.on_enchant, COMPOSE: self.on_compose,
        }
        for conversation in (game, account):
            conversation.update(self.rankings.handlers())
        game.update(self.rooms.handlers())
        return login, game, account


def json_safe(record):
    from google.protobuf import json_format
    return json_format.MessageToDict(record, preserving_proto_field_name=True)


def log(text):
    sys.stderr.write("gameserver: %s\n" % text)
    sys.stderr.flush()


def main(arguments=None):
    parser = argparse.ArgumentParser(description="Morvask's game server on 127.0.0.1")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--state", default=default_state_path())
    parser.add_argument("--catalogue", default=os.path.join(here, "catalogue.json"))
    parser.add_argument("--records", default=here)
    # Gathered beside the server in a build; in the repository the game data's own table.
    beside = os.path.join(here, "ItemDefinitions.tsv")
    table = beside if os.path.exists(beside) else os.path.join(here, "..", "..", "data", "tables", "ItemDefinitions.tsv")
    parser.add_argument("--items", default=table)
    beside = os.path.join(here, "GameConfig.txt")
    config = beside if os.path.exists(beside) else os.path.join(here, "..", "..", "data", "content", "GameConfig.txt")
    parser.add_argument("--config", default=config)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--wave", default=os.path.join(here, "wave.json"))
    # The gathered server keeps a copy of the game's monster tables beside it.
    tables_path = os.path.join(here, "monsters.txt")
    if not os.path.exists(tables_path):
        tables_path = os.path.join(here, "..", "..", "tables", "monsters.txt")
    parser.add_argument("--tables", default=tables_path)
    parser.add_argument("--login-port", type=int, default=9997)
    parser.add_argument("--game-port", type=int, default=9996)
    parser.add_argument("--account-port", type=int, default=9995)
    options = parser.parse_args(arguments)
    sys.path.insert(0, options.records)
    import records_pb2  # noqa: E402 - generated beside the server by the build
    with open(options.catalogue, encoding="utf-8") as source:
        content = json.load(source)
    catalogue, notices = content["products"], content.get("notices", [])
    try:
        store = Store(options.state)
    except (ValueError, OSError) as error:
        log("the state cannot be read: %s" % error)
        return 1
    try:
        items = read_items(options.items)
    except (ValueError, OSError, IndexError) as error:
        log("the item table cannot be read: %s" % error)
        return 1
    try:
        continue_price = read_continue_price(options.config)
    except (ValueError, OSError, IndexError) as error:
        log("the game configuration cannot be read: %s" % error)
        return 1
    try:
        with open(options.wave, encoding="utf-8") as source:
            wave = json.load(source)
        tables = battle.read_tables(options.tables)
    except (ValueError, OSError, IndexError) as error:
        log("the wave or the monster tables cannot be read: %s" % error)
        return 1
    server = Server(records_pb2, store, catalogue, notices, content.get("forge"), items, options.seed, wave, tables, continue_price)
    login, game, account = server.conversations()
    server.rooms.listen_datagrams()
    server.game_port = server.listen(options.game_port, game)
    login_port = server.listen(options.login_port, login)
    account_port = server.listen(options.account_port, account)
    print("ports %d %d %d" % (login_port, server.game_port, account_port), flush=True)
    try:
        for line in sys.stdin:
            if line.strip() == "quit":
                break
        else:
            # A pipe's end is its starter gone (a player that was killed): the server goes with it.
            # Started without input (from /dev/null), it runs until Ctrl-C.
            if not stat.S_ISFIFO(os.fstat(sys.stdin.fileno()).st_mode):
                threading.Event().wait()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
