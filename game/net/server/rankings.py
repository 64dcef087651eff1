"""The rankings of the game server: pages of a board with the asker's own entry, the reward of an
ended period (handed over once, with the first page asked for), the time to the weekly reset and
the entries of given names. Both the game and the account conversation answer them."""
import datetime

RANK_LIST, RANK_LIST_ANSWER = 81, 82
RANK_RANGE, RANK_RANGE_ANSWER = 75, 76
# The boards: the tower, the online ranking and the online records (two counts packed in one score).
TOWER, ONLINE, RECORDS = 0, 1, 2
WEEK = 7 * 24 * 3600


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

    def ranked(self, kind):
        entries = sorted(self.board(kind).items(), key=lambda e: (-e[1], e[0]))
        return [{"Rank": rank + 1, "Name": name, "Score": score, "PackedScore": kind == RECORDS}
                for rank, (name, score) in enumerate(entries)]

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
        ranked = self.ranked(request.Board)
        first = max(1, request.FirstRank)
        chosen = ranked[first - 1:request.LastRank] if request.LastRank >= first else []
        device = self.server.store.device(session["device"]) if session["device"] else None
        fields = {"Field1": request.Board, "Entries": chosen, "Success": True, "Count": len(ranked),
                  "SecondsLeft": seconds_to_reset()}
        own = self.own_entry(device, ranked, request.Name)
        fields["HasOwn"] = own is not None
        if own is not None:
            fields["Own"] = own
        rewards = device.get("rank_rewards", {}) if device else {}
        summary = rewards.pop(str(request.Board), None) if request.Flag else None
        fields["HasSummary"] = summary is not None
        if summary is not None:
            fields["Summary"] = summary
        self.server.send(session, RANK_RANGE_ANSWER, self.server.message("RankRangeAns", **fields))

    def on_rank_list(self, session, payload):
        request = self.server.message("RankListReq", payload)
        entries = []
        for query in request.Queries:
            entries.extend(e for e in self.ranked(query.RankKind) if e["Name"] == query.Name)
        self.server.send(session, RANK_LIST_ANSWER, self.server.message("RankListAns", Entries=entries))

    def handlers(self):
        return {RANK_RANGE: self.on_rank_range, RANK_LIST: self.on_rank_list}
