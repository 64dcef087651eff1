"""The game server's records in one SQLite file (WAL, owner-only): accounts, devices, ranking
boards and the server's own values, one JSON row each, all of them held in memory. A request's
changes hold together or not at all: the rows it touched are written in one transaction, and when
the request fails they are put back in memory as they were. Written behind (write_behind), the
transactions go to a thread of their own, which writes those waiting together, and after_stored
says when a request's changes, and all before them, are on disk; a write that fails puts every row
still unwritten back as the file holds it. Every row is checked on load."""
import collections
import contextlib
import json
import os
import shutil
import sqlite3
import threading

TABLES = ("accounts", "devices", "rankings", "meta")
# The most a balance holds.
CURRENCY_LIMIT = 4000000000
# The state file of older servers, read into a new store once: beside the store, or at its name.
LEGACY_NAME = "state.json"


class StateError(ValueError):
    """A store or state file that is not the game server's."""


def is_count(value):
    return isinstance(value, int) and not isinstance(value, bool) and 0 <= value < 1 << 64


def is_text(value):
    return isinstance(value, str)


def list_of(check):
    return lambda value: isinstance(value, list) and all(check(v) for v in value)


def record(required, optional=None):
    """A dictionary holding each required key, every key it holds passing its check."""
    checks = dict(required, **(optional or {}))

    def check(value):
        return (
            isinstance(value, dict)
            and all(key in value for key in required)
            and all(key in checks and checks[key](v) for key, v in value.items())
        )

    return check


def anything(value):
    return isinstance(value, (dict, list, str, int, float, bool)) or value is None


GOODS = record({"Kind": is_count, "Amount": is_count})
GIFT = record({"GiftId": is_count, "Goods": list_of(GOODS)}, {"Message": is_text})
DELIVERY = record(
    {"number": is_count, "connection": is_text, "ident": is_count, "answer": is_text},
    {
        "goods": list_of(record({"Kind": is_count, "Amount": is_count}, {"Serial": is_count})),
        "refund": is_count,
        "request": is_text,
        "message": is_text,
        "unsent": lambda v: v is True,
    },
)
CHARACTER = record({}, {"name": is_text, "kind": is_count})
SUMMARY = record({"Value1": is_count, "Value2": is_count, "Value3": is_count})
DEVICE = record(
    {
        "second_currency": is_count,
        "third_currency": is_count,
        "currency": is_count,
        "characters": lambda v: isinstance(v, dict) and all(CHARACTER(c) for c in v.values()),
        "acked_sequence": is_count,
        "gifts": list_of(GIFT),
        "next_gift": is_count,
        "public_id": is_count,
    },
    {
        "language": is_count,
        "tower_keys": is_count,
        "next_sequence": is_count,
        "next_serial": is_count,
        "load_result": is_count,
        "proven_at": is_count,
        "proofs": list_of(is_count),
        "proof_floor": is_count,
        "deliveries": list_of(DELIVERY),
        "tower_floor": is_count,
        "tower_since": is_count,
        "rank_rewards": lambda v: isinstance(v, dict) and all(SUMMARY(s) for s in v.values()),
        "forged": list_of(anything),
        "disposed": list_of(anything),
        "reported": list_of(anything),
        "bag": list_of(anything),
    },
)
ACCOUNT = record({"login_name": is_text}, {"device": is_text})
BOARD = lambda value: isinstance(value, dict) and all(is_count(v) for v in value.values())  # noqa: E731
ROWS = {"accounts": ACCOUNT, "devices": DEVICE, "rankings": BOARD, "meta": anything}


def parse(text, where):
    try:
        return json.loads(text)
    except RecursionError:
        raise StateError("%s nests too deep" % where) from None
    except ValueError as error:
        raise StateError("%s is not JSON: %s" % (where, error)) from None


def checked(table, key, value, where):
    if not isinstance(key, str) or not ROWS[table](value):
        raise StateError("%s holds a %s entry %r of the wrong shape" % (where, table[:-1], key))
    return value


def read_legacy(path):
    """The tables of an older server's state file, each row checked."""
    with open(path, encoding="utf-8") as source:
        loaded = parse(source.read(), path)
    if not isinstance(loaded, dict) or not isinstance(loaded.get("devices"), dict):
        raise StateError("%s is not a game server state file" % path)
    tables = {}
    for table in ("accounts", "devices", "rankings"):
        rows = loaded.get(table, {})
        if not isinstance(rows, dict):
            raise StateError("%s holds %s of the wrong shape" % (path, table))
        tables[table] = {key: checked(table, key, value, path) for key, value in rows.items()}
    tables["meta"] = {}
    return tables


# What a store's SQLite error says is wrong with it, by the error's name.
WRONGS = {
    "SQLITE_READONLY": "cannot be written (a read-only file or file system)",
    "SQLITE_PERM": "cannot be written (a read-only file or file system)",
    "SQLITE_CANTOPEN": "cannot be opened (its folder may be read-only)",
    "SQLITE_FULL": "has no space left to grow",
    "SQLITE_IOERR": "cannot be read or written (a failing disk)",
}


def described(path, error):
    """The store's error as its owner should read it: what is wrong, then SQLite's own words."""
    wrong = WRONGS.get(getattr(error, "sqlite_errorname", None), "is not a game server store")
    return "%s %s: %s" % (path, wrong, error)


def is_database(path):
    """An SQLite file, or an empty one SQLite takes for a new store."""
    with open(path, "rb") as source:
        head = source.read(16)
    return not head or head == b"SQLite format 3\x00"


def convert(older, path):
    """A new store at the path from an older server's state file, which is set aside as
    "<name>.migrated"; a crash on the way leaves the older file to be read again."""
    tables = read_legacy(older)
    building = path + ".new"
    for name in (building, building + "-wal", building + "-shm"):
        if os.path.exists(name):
            os.remove(name)
    made = Store(building, older=False)
    with made.transaction():
        for table, rows in tables.items():
            for key, value in rows.items():
                made.state[table][key] = value
                made.touched.add((table, key))
    made.close()
    if os.path.abspath(older) == os.path.abspath(path):
        shutil.copyfile(older, older + ".migrated")
        os.replace(building, path)
    else:
        os.replace(building, path)
        os.replace(older, older + ".migrated")


class Store:
    def __init__(self, path, older=True):
        self.path = path
        self.loop = None
        folder = os.path.dirname(os.path.abspath(path))
        os.makedirs(folder, mode=0o700, exist_ok=True)
        # Created owner-only before SQLite opens it; its WAL and index files take the same mode.
        old_mask = os.umask(0o077)
        try:
            beside = os.path.join(folder, LEGACY_NAME)
            if older and os.path.exists(path) and not is_database(path):
                convert(path, path)
            elif (
                older
                and not os.path.exists(path)
                and os.path.abspath(beside) != os.path.abspath(path)
                and os.path.exists(beside)
            ):
                convert(beside, path)
            if not os.path.exists(path):
                os.close(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600))
            self.database = sqlite3.connect(path, isolation_level=None, check_same_thread=False)
            self.state = self.open(path)
        except sqlite3.Error as error:
            raise StateError(described(path, error)) from None
        finally:
            os.umask(old_mask)
        os.chmod(path, 0o600)
        # Each row's body as of the last transaction that held, which a failed request goes back to.
        self.written = {
            (table, key): json.dumps(value, sort_keys=True)
            for table in TABLES
            for key, value in self.state[table].items()
        }
        self.touched = set()
        # Written behind: the transactions not yet on disk, oldest first, and the writer's queue.
        self.unstored = collections.deque()
        self.queue = collections.deque()
        self.waiting = threading.Condition()
        self.writer = None
        self.closing = False
        # Raised by the loop at each failed write; the writer skips what was staged before it.
        self.generation, self.refused = 1, 0

    def open(self, path):
        self.database.execute("PRAGMA journal_mode=WAL")
        # In WAL mode a normal sync keeps every committed transaction across a crash of the server.
        self.database.execute("PRAGMA synchronous=NORMAL")
        self.database.execute(
            "CREATE TABLE IF NOT EXISTS rows (kind TEXT NOT NULL, key TEXT NOT NULL, "
            "body TEXT NOT NULL, PRIMARY KEY (kind, key))"
        )
        state = {table: {} for table in TABLES}
        for kind, key, body in self.database.execute("SELECT kind, key, body FROM rows"):
            if kind not in state:
                raise StateError("%s holds rows of an unknown kind %r" % (path, kind))
            state[kind][key] = checked(kind, key, parse(body, path), path)
        return state

    @contextlib.contextmanager
    def transaction(self):
        """One request's changes: written together when it ends, undone in memory when it fails."""
        self.touched = set()
        try:
            yield
            self.commit()
        except BaseException:
            self.undo()
            raise
        finally:
            self.touched = set()

    def commit(self):
        changes = {}
        for table, key in self.touched:
            value = self.state[table].get(key)
            body = None if value is None else json.dumps(value, sort_keys=True)
            if body != self.written.get((table, key)):
                changes[(table, key)] = body
        if not changes:
            return
        if self.writer is None:
            self.write(changes)
        else:
            self.stage(changes)
        for row, body in changes.items():
            if body is None:
                self.written.pop(row, None)
            else:
                self.written[row] = body

    def write(self, changes):
        self.database.execute("BEGIN IMMEDIATE")
        try:
            for (table, key), body in changes.items():
                if body is None:
                    self.database.execute("DELETE FROM rows WHERE kind = ? AND key = ?", (table, key))
                else:
                    self.database.execute(
                        "INSERT OR REPLACE INTO rows (kind, key, body) VALUES (?, ?, ?)", (table, key, body)
                    )
            self.database.execute("COMMIT")
        except BaseException:
            # SQLite may have ended the transaction itself (a full disk does): then there is
            # nothing to roll back, and the write's own error is the one to tell.
            if self.database.in_transaction:
                with contextlib.suppress(sqlite3.Error):
                    self.database.execute("ROLLBACK")
            raise

    def undo(self):
        for table, key in self.touched:
            body = self.written.get((table, key))
            if body is None:
                self.state[table].pop(key, None)
            else:
                self.state[table][key] = json.loads(body)

    # Written behind, by a thread of its own; everything else runs on the loop's thread.

    def write_behind(self, loop, failed):
        """From now on transactions are written by the writer thread; failed(error) is told of a
        write that failed, whose rows and every later transaction's are then as the file holds them."""
        self.loop, self.failed = loop, failed
        self.writer = threading.Thread(target=self.write_queued, daemon=True)
        self.writer.start()

    def stage(self, changes):
        before = {row: self.written.get(row) for row in changes}
        waiting = {"changes": changes, "before": before, "done": [], "generation": self.generation}
        self.unstored.append(waiting)
        with self.waiting:
            self.queue.append(waiting)
            self.waiting.notify()

    def after_stored(self, done, lost=None):
        """done() once every transaction so far is on disk, at once when none waits; lost(error)
        instead when one of them cannot be written."""
        if not self.unstored:
            done()
        else:
            self.unstored[-1]["done"].append((done, lost))

    def write_queued(self):
        """The writer: every transaction waiting, in one write; after a failure none is written
        until the loop has put the unwritten rows back and staged anew."""
        while True:
            with self.waiting:
                while not self.queue and not self.closing:
                    self.waiting.wait()
                if not self.queue:
                    return
                taken = [waiting for waiting in self.queue if waiting["generation"] > self.refused]
                self.queue.clear()
            if not taken:
                continue
            changes = {}
            for waiting in taken:
                changes.update(waiting["changes"])
            try:
                self.write(changes)
                error = None
            except sqlite3.Error as failure:
                error = failure
                self.refused = taken[-1]["generation"]
            try:
                self.loop.call_soon_threadsafe(self.stored, taken, error)
            except RuntimeError:
                # The loop has ended: no one waits for the answers any more.
                pass

    def stored(self, taken, error):
        if not self.unstored or self.unstored[0] is not taken[0]:
            # Written after a failure the loop has already undone: those were refused with it.
            return
        if error is None:
            for waiting in taken:
                self.unstored.popleft()
                for done, _ in waiting["done"]:
                    done()
            return
        lost = list(self.unstored)
        self.unstored.clear()
        self.generation += 1
        for waiting in reversed(lost):
            for (table, key), body in waiting["before"].items():
                if body is None:
                    self.written.pop((table, key), None)
                    self.state[table].pop(key, None)
                else:
                    self.written[(table, key)] = body
                    self.state[table][key] = json.loads(body)
        self.failed(error)
        for waiting in lost:
            for _, forget in waiting["done"]:
                if forget is not None:
                    forget(error)

    def row(self, table, key, create=None):
        """A row of a table, marked as one the request changes; made by create() when missing."""
        rows = self.state[table]
        if key not in rows and create is not None:
            rows[key] = create()
        if key in rows:
            self.touched.add((table, key))
        return rows.get(key)

    def dump(self):
        """The store as one JSON document, the shape of the older state file."""
        return json.dumps({table: self.state[table] for table in TABLES}, indent=1, sort_keys=True)

    def close(self):
        """Once what waits is written."""
        if self.writer is not None:
            with self.waiting:
                self.closing = True
                self.waiting.notify()
            self.writer.join()
        self.database.close()
