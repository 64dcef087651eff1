"""The game server's battle, a room's match once it starts: the server places the members side by
side and tells every member where each stands, spawns its wave (the kinds and places of the wave
file, their level-1 statistics from the monster tables) for every member and fires the stage's
trigger the wave file names, tells the teams' standing at the start and at the end, relays each
member's moves, turns, places, actions and fever to the others, sends chase updates towards the
nearest standing member every tick, orders an attack when a monster stands close enough and
strikes that member with the monster's attack after the wind-up, and decides the members' hits:
each hit report takes the member's blow from each monster it names within the member's reach of
where the server holds it (a reported place taken only as far as the wave file's `playerSpeed`
runs it), once, and tells everyone their hit points left, a kill at 0; a fallen member's revive
request puts it back on its feet once the wave file's countdown has passed since the server felled
it, so many times a match; a fallen monster lays the wave file's drop for it (drops.py). A
member's hit points are its entry's up to the wave file's most, lowered only by the server. A
member whose stage loads once the battle runs comes into it as it stands, the others told of its
coming. The match ends with a battle result for every member when the wave has fallen, every
member has, or the wave file's `seconds` (when it gives them) have run out; its outcome goes to
the team with more kills, and the room is open for its next one."""
import asyncio
import json
import math
import time

import drops

MOVE, ACTION, POSITION = 1, 5, 6
MOVE_NOTICE = 2
TURN, TURN_NOTICE = 8, 7
STAGE_TRIGGER = 21
HIT, HIT_ANSWER = 3, 4
MOB_SPAWN, MOB_CHASE, MOB_ATTACK = 11, 13, 14
MATCH_START = 60
REVIVE, REVIVAL = 40, 54
FEVER = 51
BATTLE_STATUS, BATTLE_RESULT = 56, 58
TICK = 0.25
# Closer than this a monster stops and strikes; its swing lands after the wind-up.
REACH = 1.6
WINDUP = 0.3
ATTACK_PAUSE = 2.0
FIRST_MOB = 80
# The members' places at the start: a row across the field, this far apart, facing the wave.
ROW_SPACING = 3.0
# How a battle ended and its outcomes, as the client reads them: the wave fallen, the time up or
# every member fallen; a side's win, a draw, or the wave's win over all.
WAVE_FALLEN, TIME_UP, MEMBERS_FALLEN = 0, 1, 2
FIRST_TEAM_WON, SECOND_TEAM_WON, DRAW, OVER = 0, 1, 2, 3
PLAYER_SPAWN = 61


# The columns of a monster table a battle takes its monsters' statistics from.
TABLE_COLUMNS = ("attack", "hp", "moveSpeed")


def read_tables(path):
    """{kind: {"attack", "hp", "moveSpeed"}} at level 1 from the monster tables' text: the first
    value of a column is level 1's in each of its forms. Every table holds each of those columns."""
    tables, kind = {}, None
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            words = line.replace(",", " ").split()
            if not words or words[0].startswith("#"):
                continue
            value = words[1] if len(words) > 1 else ""
            if words[0] == "table":
                try:
                    kind = int(value)
                except ValueError:
                    raise ValueError("line %d: a table's key is %r, not a whole number" % (number, value))
                tables[kind] = {}
            elif kind is not None and words[0] in TABLE_COLUMNS:
                try:
                    figure = float(value)
                except ValueError:
                    figure = math.nan
                if not math.isfinite(figure):
                    raise ValueError(
                        "line %d: the table %d's `%s` is %r, not a number" % (number, kind, words[0], value)
                    )
                tables[kind][words[0]] = figure
    for kind, columns in tables.items():
        for column in TABLE_COLUMNS:
            if column not in columns:
                raise ValueError("the table %d has no column `%s`" % (kind, column))
    return tables


# Every key of a wave file: its kind, the least and the most of its value (of a text's or a list's
# length), and the value a file without it stands for, or REQUIRED. A file from before the stages'
# load had a bound loads with the bound of 10 s.
REQUIRED = object()
WHOLE_MOST = 2**31 - 1
WAVE_KEYS = {
    "playerHp": (int, 1, WHOLE_MOST, REQUIRED),
    "playerBlow": (int, 1, WHOLE_MOST, REQUIRED),
    "playerReach": (float, 0.1, 1000.0, REQUIRED),
    "playerSpeed": (float, 0.1, 1000.0, REQUIRED),
    "reviveSeconds": (float, 0.0, 3600.0, REQUIRED),
    "revives": (int, 0, 1000, REQUIRED),
    "loadSeconds": (float, 0.0, 600.0, 10.0),
    "seconds": (float, 0.5, 86400.0, None),
    "trigger": (str, 1, 64, None),
    "monsters": (list, 1, 1000, REQUIRED),
}
MONSTER_KEYS = {
    "kind": (int, 0, WHOLE_MOST, REQUIRED),
    "at": (list, 2, 2, REQUIRED),
    "drop": (int, 1, WHOLE_MOST, None),
}
KIND_NAMES = {int: "a whole number", float: "a number", str: "a text", list: "a list"}


def shown(value):
    """A value as its file has it, cut short where it runs long."""
    text = json.dumps(value)
    return text if len(text) <= 40 else text[:37] + "..."


def checked(value, kind, least, most, name):
    """The value when it is of its kind (a whole number counting as a number) and it, or the
    length of a text or a list, lies between least and most."""
    if kind is float and type(value) is int:
        value = float(value)
    if type(value) is not kind:
        raise ValueError("`%s` is %s, not %s" % (name, shown(value), KIND_NAMES[kind]))
    size = len(value) if kind in (str, list) else value
    if not least <= size <= most:
        raise ValueError("`%s` is %s, out of %s to %s" % (name, shown(value), least, most))
    return value


def keyed(record, keys, name, prefix):
    """The record's values by key, each checked, with the value a missing key stands for."""
    if type(record) is not dict:
        raise ValueError("%s is %s, not an object" % (name, shown(record)))
    for key in record:
        if key not in keys:
            raise ValueError("%s has a key `%s%s` it cannot hold" % (name, prefix, key))
    values = {}
    for key, (kind, least, most, missing) in keys.items():
        if key in record:
            values[key] = checked(record[key], kind, least, most, prefix + key)
        elif missing is REQUIRED:
            raise ValueError("`%s%s` is missing" % (prefix, key))
        else:
            values[key] = missing
    return values


def read_wave(path, tables, items):
    """The wave file's keys, each there (or standing for its value when missing), of its kind and
    in its range; its monsters of kinds the monster tables hold, on points of the field, dropping
    items the item table holds."""
    with open(path, encoding="utf-8") as source:
        wave = keyed(json.load(source), WAVE_KEYS, "the file", "")
    for number, entry in enumerate(wave["monsters"]):
        name = "monsters[%d]" % number
        monster = keyed(entry, MONSTER_KEYS, "`%s`" % name, name + ".")
        if monster["kind"] not in tables:
            raise ValueError("`%s.kind` is %d, a kind the monster tables do not hold" % (name, monster["kind"]))
        for axis, value in zip("xz", monster["at"]):
            checked(value, float, -1000.0, 1000.0, "%s.at.%s" % (name, axis))
        if monster["drop"] is not None and monster["drop"] not in items:
            raise ValueError("`%s.drop` is %d, an item the item table does not hold" % (name, monster["drop"]))
        wave["monsters"][number] = monster
    return wave


def point(x, z):
    return {"X": int(round(x * 10)), "Z": int(round(z * 10))}


def from_point(p):
    return p.X / 10.0, p.Z / 10.0


class Battle:
    """One room's match: its monsters and, by member, the place and hit points. Every call comes on
    the server's loop; the tick and the wind-up timers each run as a transaction of their own, so
    that what a match's end records reaches the store."""

    def __init__(self, server, rooms, room):
        self.server, self.rooms, self.room = server, rooms, room
        self.loop = asyncio.get_running_loop()
        wave, tables = server.wave, server.tables
        self.blow, self.reach, self.speed = wave["playerBlow"], wave["playerReach"], wave["playerSpeed"]
        # A fallen member stands up again after the game's countdown, so many times a match.
        self.revive_seconds, self.revives = wave["reviveSeconds"], wave["revives"]
        self.fighters = {}
        # Every member in the room has its place in the row, those whose stage comes later too.
        self.row = [m["player"].Actor.Field3 for m in rooms.members(room)]
        members = [m for m in rooms.members(room) if m["player"].Actor.Field3 in room["loaded"]]
        for member in members:
            self.enlist(member)
        self.ends = self.loop.time() + wave["seconds"] if wave["seconds"] is not None else None
        self.tell(MATCH_START, self.spawn_list())
        self.tell(BATTLE_STATUS, self.status())
        self.mobs = {}
        for number, entry in enumerate(wave["monsters"]):
            row = tables[entry["kind"]]
            self.mobs[FIRST_MOB + number] = {
                "kind": entry["kind"],
                "at": list(entry["at"]),
                "hp": int(row["hp"]),
                "attack": int(row["attack"]),
                "speed": row["moveSpeed"],
                "pause": 0.0,
                "drop": entry["drop"],
            }
        self.drops = drops.Drops(self)
        self.ended = False
        for member in members:
            self.show_wave(member)
        self.ticking = self.loop.call_later(TICK, self.server.act, self.tick, "the battle's tick")

    def enlist(self, member):
        """A member into the battle, on its place of the row across the field."""
        entry = member["player"]
        if entry.Actor.Field3 not in self.row:
            self.row.append(entry.Actor.Field3)
        at = [(self.row.index(entry.Actor.Field3) - (len(self.row) - 1) / 2.0) * ROW_SPACING, 0.0]
        self.place(entry.Actor, at)
        entry.Actor.Move.Angle = 0.0
        # A member brings its own hit points, at most the wave file's, and from then on only the
        # server lowers them; every member is told the ones the server holds.
        most = self.server.wave["playerHp"]
        hp = min(entry.Actor.Field1 or most, most)
        entry.Actor.Field1 = hp
        self.fighters[entry.Actor.Field3] = {
            "at": at,
            "moved": self.loop.time(),
            "hp": hp,
            "full": hp,
            "mp": entry.Actor.Field2,
            "kills": 0,
            "damage": 0,
            "fell": 0.0,
            "revived": 0,
            "items": drops.Drops.counts(entry),
        }

    def place(self, actor, at):
        """The actor's record standing where the server holds it, and headed there: a client puts
        another member's character down at its destination, which the member's own entry left at
        the origin."""
        for field in (actor.Move.Position, actor.Move.Position2):
            field.CopyFrom(self.server.message("Point", **point(*at)))

    def spawn_list(self):
        """Every fighter's actor as the server holds it: where it stands and its hit points."""
        start = self.server.message("ActorSpawnListNotify", Field1=self.room["number"])
        for member in self.members():
            actor = member["player"].Actor
            fighter = self.fighters[actor.Field3]
            self.place(actor, fighter["at"])
            actor.Field1 = fighter["hp"]
            start.Actors.append(actor)
        return start

    def show_wave(self, member):
        """The monsters standing, where they stand, and the stage's own spawn trigger, fired as the
        server's wave comes."""
        self.send(
            member,
            MOB_SPAWN,
            self.server.message(
                "MobSpawnNotify",
                Mobs=[
                    {
                        "MobKind": m["kind"],
                        "ActorId": number,
                        "Position": point(*m["at"]),
                        "Heading": 180.0,
                        "SpawnState": 1,
                        "AIParams": {"Param1": 0.3, "Param2": 0.7, "Param3": 5.0},
                        "StartValue": 1,
                    }
                    for number, m in sorted(self.mobs.items())
                    if m["hp"] > 0
                ],
            ),
        )
        if self.server.wave["trigger"] is not None:
            self.send(member, STAGE_TRIGGER, self.server.message("TextNotify", ObjectName=self.server.wave["trigger"]))

    def join(self, member):
        """A member whose stage loaded once the battle ran: it is told the battle as it stands, the
        others that it came, as if it were back from a fall."""
        actor = member["player"].Actor.Field3
        if self.ended or actor in self.fighters:
            return
        self.enlist(member)
        self.server.log("actor %d came into the running battle" % actor)
        self.send(member, MATCH_START, self.spawn_list())
        came = self.server.message("ActorSpawnNotify", ActorId=actor)
        came.Actor.CopyFrom(member["player"].Actor)
        self.relay(actor, PLAYER_SPAWN, came)
        self.tell(BATTLE_STATUS, self.status())
        self.show_wave(member)
        self.drops.show(member)

    def members(self):
        """The room's members in this battle."""
        return [m for m in self.rooms.members(self.room) if m["player"].Actor.Field3 in self.fighters]

    def send(self, member, ident, record):
        self.server.send(member, ident, record, self.room["number"])

    def tell(self, ident, record, but=None):
        for member in self.members():
            if member is not but:
                self.send(member, ident, record)

    def status(self):
        """The two teams' members with their kills, falls, scores and damage so far; a member scores
        its kills, as the week's online board counts them, and a team the kills of its members."""
        teams = {True: {"Score": 0, "Members": []}, False: {"Score": 0, "Members": []}}
        for member in self.members():
            actor = member["player"].Actor.Field3
            fighter = self.fighters[actor]
            team = teams[member["player"].TeamFlag]
            team["Score"] += fighter["kills"]
            team["Members"].append(
                {
                    "ActorId": actor,
                    "Count1": fighter["kills"],
                    "Count2": int(fighter["hp"] <= 0),
                    "Count3": fighter["kills"],
                    "Field4": 0,
                    "Field5": 0,
                    "Streak": 0,
                    "RevengeId": 0,
                    "Points": fighter["damage"],
                }
            )
        left = max(0.0, self.ends - self.loop.time()) if self.ends is not None else 0.0
        return self.server.message(
            "BattleStatus", TimeLeft=left, FirstTeam=teams[True], SecondTeam=teams[False], StatusNumber=0, Field5=False
        )

    def relay(self, actor, ident, record):
        """What a member does, told to the other members."""
        self.tell(ident, record, but=self.member(actor))

    def member(self, actor):
        return next((m for m in self.members() if m["player"].Actor.Field3 == actor), None)

    def standing(self):
        """The members still in the room and on their feet, by actor id."""
        present = {m["player"].Actor.Field3 for m in self.members()}
        return {actor: f for actor, f in self.fighters.items() if actor in present and f["hp"] > 0}

    def on_message(self, actor, ident, payload):
        """A member's room message. A member also reports the moves of the monsters chasing it,
        naming them: only a place that names the member's own actor id is the member's."""
        fighter = self.fighters.get(actor)
        if fighter is None or self.ended:
            return
        if ident == MOVE:
            request = self.server.message("MoveReq", payload)
            if request.ActorId == actor and request.HasField("To"):
                self.advance(fighter, from_point(request.To))
                self.relay(
                    actor, MOVE_NOTICE, self.server.message("MoveNotify", ActorId=actor, To=point(*fighter["at"]))
                )
        elif ident == POSITION:
            request = self.server.message("PositionSync", payload)
            if request.ActorId == actor and request.HasField("Position"):
                self.advance(fighter, from_point(request.Position))
                request.Position.CopyFrom(self.server.message("Point", **point(*fighter["at"])))
                self.relay(actor, POSITION, request)
        elif ident == TURN:
            request = self.server.message("TurnReq", payload)
            if request.ActorId == actor and request.HasField("Pos") and math.isfinite(request.Heading):
                self.advance(fighter, from_point(request.Pos))
                self.relay(
                    actor,
                    TURN_NOTICE,
                    self.server.message(
                        "TurnNotify", ActorId=actor, Pos=point(*fighter["at"]), Heading=request.Heading
                    ),
                )
        elif ident == drops.DROP_PICKUP:
            self.drops.pick_up(self.member(actor), actor, fighter, payload)
        elif ident in (ACTION, FEVER):
            request = self.server.message("PlayerAction" if ident == ACTION else "PlayerFlag", payload)
            request.ActorId = actor
            self.relay(actor, ident, request)
        elif ident == HIT and fighter["hp"] > 0:
            self.on_hit(actor, fighter, self.server.message("HitReq", payload))
        elif ident == REVIVE and fighter["hp"] <= 0:
            waited = time.monotonic() - fighter["fell"]
            if waited < self.revive_seconds:
                self.server.log("revive of actor %d refused: %.1f s after its fall" % (actor, waited))
            elif fighter["revived"] >= self.revives:
                self.server.log("revive of actor %d refused: revived %d times" % (actor, fighter["revived"]))
            else:
                self.revive(actor, fighter)

    def advance(self, fighter, to):
        """Where the server holds a member that says it went to a place: as far toward it as its
        character runs since the server last placed it; a report come early is caught up with by
        the next."""
        now = self.loop.time()
        at = fighter["at"]
        dx, dz = to[0] - at[0], to[1] - at[1]
        distance = math.hypot(dx, dz)
        most = self.speed * (now - fighter["moved"])
        if distance > most:
            to = (at[0] + dx / distance * most, at[1] + dz / distance * most)
        fighter["at"], fighter["moved"] = list(to), now

    def revive(self, actor, fighter):
        """A fallen member's request: back on its feet with its entry's hit points, where it fell,
        told to every member. A request of a member standing (sent twice for one fall) is none."""
        fighter["hp"] = fighter["full"]
        fighter["revived"] += 1
        self.server.log("actor %d revived with %d hit points" % (actor, fighter["full"]))
        self.tell(
            REVIVAL,
            self.server.message(
                "ActorActionNotify",
                SourceId=0,
                ActorId=actor,
                ActionId=fighter["full"],
                ActionValue=fighter["mp"],
                Pos=point(*fighter["at"]),
                Heading=0.0,
            ),
        )

    def on_hit(self, actor, fighter, request):
        """A member's blow lands on each monster it names once, where the server has the monster
        within the member's reach."""
        states, kills = [], []
        for number in dict.fromkeys(target.TargetId for target in request.Targets):
            mob = self.mobs.get(number)
            if mob is None or mob["hp"] <= 0:
                continue
            if math.hypot(mob["at"][0] - fighter["at"][0], mob["at"][1] - fighter["at"][1]) > self.reach:
                continue
            damage = min(self.blow, mob["hp"])
            mob["hp"] -= damage
            fighter["damage"] += damage
            fighter["kills"] += mob["hp"] <= 0
            if mob["hp"] <= 0:
                kills.append((mob, fighter["at"], point(fighter["at"][0], fighter["at"][1] - drops.DROP_LEAD)))
            at = point(*mob["at"])
            states.append(
                {
                    "TargetId": number,
                    "Damage": -damage,
                    "DamageFlag": False,
                    "Killed": mob["hp"] <= 0,
                    "HitPos": at,
                    "PushPos": at,
                    "Field7": True,
                    "Field8": False,
                    "RemainHp": mob["hp"],
                    "EffectKind": 0,
                }
            )
        if states:
            self.tell(
                HIT_ANSWER,
                self.server.message(
                    "HitAns",
                    AttackerId=actor,
                    AttackerPos=point(*fighter["at"]),
                    SkillId=request.SkillId,
                    StepIndex=request.StepIndex,
                    HitIndex=request.HitIndex,
                    Targets=states,
                ),
            )
        # A kill scores for the member's team: every member's panel is told the new standing.
        if kills:
            self.tell(BATTLE_STATUS, self.status())
            self.drops.lay(kills)
        self.end_when_decided()

    def tick(self):
        if self.ended:
            return
        self.ticking = self.loop.call_later(TICK, self.server.act, self.tick, "the battle's tick")
        targets = self.standing()
        for number, mob in sorted(self.mobs.items()):
            if mob["hp"] > 0 and targets:
                self.step(number, mob, targets)
        self.end_when_decided()

    def step(self, number, mob, targets):
        def distance_to(actor):
            at = targets[actor]["at"]
            return math.hypot(at[0] - mob["at"][0], at[1] - mob["at"][1])

        actor = min(sorted(targets), key=distance_to)
        target = targets[actor]["at"]
        dx, dz = target[0] - mob["at"][0], target[1] - mob["at"][1]
        distance = math.hypot(dx, dz)
        heading = math.degrees(math.atan2(dx, dz))
        mob["pause"] = max(0.0, mob["pause"] - TICK)
        if distance > REACH:
            travel = min(mob["speed"] * TICK, distance - REACH * 0.8)
            mob["at"][0] += dx / distance * travel
            mob["at"][1] += dz / distance * travel
            self.tell(
                MOB_CHASE,
                self.server.message(
                    "MobChaseNotify",
                    MobId=number,
                    TargetId=actor,
                    MobPos=point(*mob["at"]),
                    Heading=heading,
                    Speed=mob["speed"],
                ),
            )
        elif mob["pause"] <= 0.0:
            mob["pause"] = ATTACK_PAUSE
            self.tell(
                MOB_ATTACK,
                self.server.message(
                    "MobAttackNotify",
                    MobId=number,
                    TargetId=actor,
                    AttackId=0,
                    MobPos=point(*mob["at"]),
                    Heading=heading,
                    Field6=False,
                    DelayMs=int(WINDUP * 1000),
                ),
            )
            self.loop.call_later(WINDUP, self.server.act, lambda: self.strike(number, actor), "a monster's strike")

    def strike(self, number, actor):
        mob = self.mobs[number]
        fighter = self.standing().get(actor)
        if self.ended or mob["hp"] <= 0 or fighter is None:
            return
        damage = min(mob["attack"], fighter["hp"])
        fighter["hp"] -= damage
        if fighter["hp"] <= 0:
            fighter["fell"] = time.monotonic()
        at = point(*fighter["at"])
        self.tell(
            HIT_ANSWER,
            self.server.message(
                "HitAns",
                AttackerId=number,
                AttackerPos=point(*mob["at"]),
                SkillId=0,
                StepIndex=0,
                HitIndex=0,
                Targets=[
                    {
                        "TargetId": actor,
                        "Damage": -damage,
                        "DamageFlag": False,
                        "Killed": fighter["hp"] <= 0,
                        "HitPos": at,
                        "PushPos": at,
                        "Field7": True,
                        "Field8": False,
                        "RemainHp": fighter["hp"],
                        "EffectKind": 0,
                    }
                ],
            ),
        )
        self.end_when_decided()

    def end_when_decided(self):
        """Once the wave or every member has fallen, or the time is up, each member is told the
        result, once: how the battle ended, and one outcome for all, the teams' kills deciding
        which side won."""
        if self.ended:
            return
        if all(m["hp"] <= 0 for m in self.mobs.values()):
            end = WAVE_FALLEN
        elif not self.standing():
            end = MEMBERS_FALLEN
        elif self.ends is not None and self.loop.time() >= self.ends:
            end = TIME_UP
        else:
            return
        self.ended = True
        self.ticking.cancel()
        status = self.status()
        self.tell(BATTLE_STATUS, status)
        first, second = status.FirstTeam.Score, status.SecondTeam.Score
        if end == MEMBERS_FALLEN:
            outcome = OVER
        else:
            outcome = FIRST_TEAM_WON if first > second else SECOND_TEAM_WON if second > first else DRAW
        entries = [
            {"EntryId": actor, "ValueA": f["kills"], "ValueB": f["damage"]}
            for actor, f in sorted(self.fighters.items())
        ]
        result = self.server.message(
            "BattleResult", EndKind=end, Outcome=outcome, FirstTeamReward=0, SecondTeamReward=0, Entries=entries
        )
        for member in self.members():
            self.send(member, BATTLE_RESULT, result)
            fighter = self.fighters[member["player"].Actor.Field3]
            device = self.server.store.device(member["device"], create=True) if member.get("device") else None
            won = outcome == (FIRST_TEAM_WON if member["player"].TeamFlag else SECOND_TEAM_WON)
            self.server.rankings.record_match(device, member["player"].User.Name, fighter["kills"], won)
        self.rooms.match_ended(self.room, {actor: (f["kills"], f["damage"]) for actor, f in self.fighters.items()})

    def close(self):
        self.ended = True
        self.ticking.cancel()
