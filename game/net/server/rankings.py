"""The rankings of the game server: pages of a board with the asker's own entry, the reward of an
ended period (handed over once, with the first page asked for, and paid into the balances the
server holds as the device pays it), the time to the weekly reset and the entries of given names.
At the reset each ranked device's best entry of the tower and the online ranking earns the reward
of its tier, and those boards start empty. A tower floor's record is ranked as the server saw it
(record_floor), and one device ranks a few names at most. Both the game and the account
conversation answer them."""
import datetime
import math

import store

RANK_LIST, RANK_LIST_ANSWER = 81, 82
RANK_RANGE, RANK_RANGE_ANSWER = 75, 76
# The boards: the tower, the online ranking and the online records (two counts packed in one score).
TOWER, ONLINE, RECORDS = 0, 1, 2
WEEK = 7 * 24 * 3600
# The rewards of a period's tiers as the ranking and the tower screens list them: (the last rank of
# a tier, or the share of the board it reaches, amount). The online ranking pays the second
# currency, everyone ranked at least its last tier's; the tower the third, its top 30 % only.
ONLINE_TIERS = ((1, 100), (2, 60), (3, 40), (10, 30), (50, 20), (0.1, 10), (0.3, 5), (0.5, 2), (1.0, 1))
TOWER_TIERS = ((1, 100), (2, 60), (3, 40), (10, 30), (30, 20), (50, 10), (0.1, 5), (0.3, 2))
REWARDED = {TOWER: TOWER_TIERS, ONLINE: ONLINE_TIERS}
# A tower floor's rules, as the tower stage keeps them: its timer starts at this many seconds, and
# a record is the floor in the thousands and the seconds left below.
FLOOR_SECONDS, FLOOR_SCALE = 120, 1000
# The least time a floor takes, by default: its monsters felled and the hall crossed at a run, its
# result a second after the goal.
LEAST_FLOOR_SECONDS = 5.0
# The player shows and sends a floor's seconds left rounded, counted from the frame after it told
# the server the floor starts: a second's slack keeps the ranking to the record the player saw.
FLOOR_START_SLACK_MS = 1000
# The most names one device ranks on the tower board at once (its characters'); a better record of
# another name takes the place of its lowest.
TOWER_NAMES = 3


def reward(tiers, rank, count):
    for last, amount in tiers:
        if (rank <= last) if isinstance(last, int) else (rank <= math.ceil(last * count)):
            return amount
    return 0


def next_reset(now):
    """The timestamp of the Monday 00:00 UTC after the time."""
    moment = datetime.datetime.fromtimestamp(now, datetime.timezone.utc)
    return int(now) + seconds_to_reset(moment)


def seconds_to_reset(now=None):
    """Seconds until the next Monday 00:00 UTC, when the boards' period ends."""
    now = now or datetime.datetime.now(datetime.timezone.utc)
    monday = (now - datetime.timedelta(days=now.weekday())).replace(hour=0, minute=0, second=0, microsecond=0)
    return int((monday + datetime.timedelta(days=7) - now).total_seconds()) % WEEK or WEEK


class Rankings:
    def __init__(self, server):
        self.server = server

    def board(self, kind):
        return self.server.store.board(kind)

    def roll_over(self, now):
        """Once the period has ended: each ranked device's reward of its best entry on a paying
        board, kept for the device to be handed over, and those boards emptied."""
        records = self.server.store
        ends = records.value("period_end", None)
        if ends is not None and now < ends:
            return
        if ends is not None:
            devices = {str(d["public_id"]): key for key, d in records.state["devices"].items()}
            for kind, tiers in sorted(REWARDED.items()):
                ranked = self.ranked(kind)
                best = {}
                for entry in ranked:
                    best.setdefault(entry["Name"].split("+")[0], entry["Rank"])
                for public_id, rank in best.items():
                    amount = reward(tiers, rank, len(ranked))
                    device = records.device(devices[public_id]) if public_id in devices else None
                    if device is None or not amount:
                        continue
                    third, second = (amount, 0) if kind == TOWER else (0, amount)
                    device.setdefault("rank_rewards", {})[str(kind)] = {
                        "Value1": rank,
                        "Value2": third,
                        "Value3": second,
                    }
                self.board(kind).clear()
        records.set_value("period_end", next_reset(now))

    def record_match(self, device, name, kills, won):
        """A room match's standing: the kills add to the week's online score, and the match to the
        record's wins (upper half) or losses (lower half, counted down from 2^32 - 1)."""
        if device is None:
            return
        self.roll_over(self.server.now())
        entry = self.server.ranking_name(device, {"name": name}) + "+0"
        online = self.board(ONLINE)
        online[entry] = online.get(entry, 0) + kills
        records = self.board(RECORDS)
        wins, losses = divmod(records.get(entry, 0xFFFFFFFF), 1 << 32)
        wins, losses = (wins + 1, losses) if won else (wins, max(0, losses - 1))
        records[entry] = (wins << 32) | losses

    def floor_started(self, device):
        """The tower's ranking asked for, as the tower screen does before each entry: the device's
        next floor may start from now."""
        device["tower_since"] = int(self.server.now() * 1000)

    def record_floor(self, device, name, value):
        """A tower floor's record, ranked as the server saw it: the floor must be the device's
        next one at most (none is skipped), after the tower's ranking was asked for; its seconds
        left are the server's count since the floor could start (that request, or the floor before
        cleared), never more than the record says. A record sooner after that than a floor can be
        cleared is no floor played, and counts nothing."""
        floor, left = divmod(value, FLOOR_SCALE)
        reached, since = device.get("tower_floor", 0), device.get("tower_since")
        now = int(self.server.now() * 1000)
        if since is None or not 1 <= floor <= reached + 1:
            self.server.log(
                "tower record %d refused: floor %d after floor %d%s"
                % (value, floor, reached, "" if since is not None else ", no start seen")
            )
            return
        if now - since < self.server.least_floor * 1000:
            self.server.log("tower record %d refused: %d ms after the floor could start" % (value, now - since))
            return
        seen = max(0, FLOOR_SECONDS - max(0, now - since - FLOOR_START_SLACK_MS) // 1000)
        score = floor * FLOOR_SCALE + min(left, seen)
        self.server.log("tower record %d ranked as %d" % (value, score))
        device["tower_floor"], device["tower_since"] = max(reached, floor), now
        tower = self.board(TOWER)
        own = [entry for entry in tower if entry.split("+")[0] == str(device["public_id"])]
        if name not in tower and len(own) >= TOWER_NAMES:
            lowest = min(own, key=lambda entry: (tower[entry], entry))
            if tower[lowest] >= score:
                return
            del tower[lowest]
        tower[name] = max(tower.get(name, 0), score)

    def hand_over(self, device, kind):
        """The ended period's reward of that board, once: the device pays it itself as it shows it."""
        summary = device.get("rank_rewards", {}).pop(str(kind), None) if device else None
        if summary is not None:
            device["third_currency"] = min(store.CURRENCY_LIMIT, device["third_currency"] + summary["Value2"])
            device["second_currency"] = min(store.CURRENCY_LIMIT, device["second_currency"] + summary["Value3"])
        return summary

    def ranked(self, kind):
        # Read without marking the board as changed: a request that only reads it writes nothing.
        entries = sorted(self.server.store.state["rankings"].get(str(kind), {}).items(), key=lambda e: (-e[1], e[0]))
        return [
            {"Rank": rank + 1, "Name": name, "Score": score, "PackedScore": kind == RECORDS}
            for rank, (name, score) in enumerate(entries)
        ]

    def own_entry(self, device, ranked, character_name):
        """The device's entry of that character: its names start with the device's public number."""
        if device is None:
            return None
        for entry in ranked:
            parts = entry["Name"].split("+")
            if len(parts) > 1 and parts[0] == str(device["public_id"]) and parts[1] == character_name:
                return entry
        return None

    def on_rank_range(self, session, payload):
        request = self.server.message("RankRangeReq", payload)
        self.roll_over(self.server.now())
        ranked = self.ranked(request.Board)
        first = max(1, request.FirstRank)
        chosen = ranked[first - 1 : request.LastRank] if request.LastRank >= first else []
        device = self.server.store.device(session["device"]) if session["device"] else None
        if request.Board == TOWER and device is not None:
            self.floor_started(device)
        fields = {
            "Field1": request.Board,
            "Entries": chosen,
            "Success": True,
            "Count": len(ranked),
            "SecondsLeft": seconds_to_reset(),
        }
        own = self.own_entry(device, ranked, request.Name)
        fields["HasOwn"] = own is not None
        if own is not None:
            fields["Own"] = own
        summary = self.hand_over(device, request.Board) if request.Flag else None
        fields["HasSummary"] = summary is not None
        if summary is not None:
            fields["Summary"] = summary
        self.server.send(session, RANK_RANGE_ANSWER, self.server.message("RankRangeAns", **fields))

    def on_rank_list(self, session, payload):
        request = self.server.message("RankListReq", payload)
        self.roll_over(self.server.now())
        entries = []
        for query in request.Queries:
            entries.extend(e for e in self.ranked(query.RankKind) if e["Name"] == query.Name)
        self.server.send(session, RANK_LIST_ANSWER, self.server.message("RankListAns", Entries=entries))

    def handlers(self):
        return {RANK_RANGE: self.on_rank_range, RANK_LIST: self.on_rank_list}
