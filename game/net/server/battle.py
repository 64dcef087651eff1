"""The game server's battle room: a room entry gives the player a room of its own with a datagram
channel (the player keeps the hit points its entry names, else the wave file's); once the channel is bound, the server spawns its wave (the kinds and places of the wave
file, their level-1 statistics from the monster tables), sends chase updates towards the player
every tick, orders an attack when a monster stands close enough and strikes the player with the
monster's attack after the wind-up, and decides the player's hits: each hit report takes the
player's blow from the struck monsters and answers with their hit points left, a kill at 0."""
import math
import socket
import threading

import wire

ROOM_ENTER, ROOM_ENTER_ANSWER = 29, 16
ROOM_BIND, ROOM_BIND_ANSWER = 41, 42
MOVE, POSITION = 1, 6
HIT, HIT_ANSWER = 3, 4
MOB_SPAWN, MOB_CHASE, MOB_ATTACK = 11, 13, 14
FIRST_ROOM = 12
TICK = 0.25
# Closer than this a monster stops and strikes; its swing lands after the wind-up.
REACH = 1.6
WINDUP = 0.3
ATTACK_PAUSE = 2.0


def read_tables(path):
    """{kind: {"attack", "hp", "moveSpeed"}} at level 1 from the monster tables' text: the first
    value of a column is level 1's in each of its forms."""
    tables, kind = {}, None
    with open(path, encoding="utf-8") as source:
        for line in source:
            words = line.replace(",", " ").split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "table":
                kind = int(words[1])
                tables[kind] = {}
            elif kind is not None and words[0] in ("attack", "hp", "moveSpeed"):
                tables[kind][words[0]] = float(words[1])
    return tables


def point(x, z):
    return {"X": int(round(x * 10)), "Z": int(round(z * 10))}


def from_point(p):
    return p.X / 10.0, p.Z / 10.0


class Battle:
    """One player's room: its monsters, the player's place and hit points, and the datagram
    channel, which is bound to the first address that sends the bind request."""

    def __init__(self, server, session, actor_id, player_hp, wave, tables):
        self.server, self.session, self.actor_id = server, session, actor_id
        self.lock = threading.RLock()
        self.player = [0.0, 0.0]
        self.player_hp = player_hp or wave["playerHp"]
        self.blow = wave["playerBlow"]
        self.mobs = {}
        for number, entry in enumerate(wave["monsters"]):
            row = tables[entry["kind"]]
            self.mobs[80 + number] = {"kind": entry["kind"], "at": list(entry["at"]), "hp": int(row["hp"]),
                                      "attack": int(row["attack"]), "speed": row["moveSpeed"], "pause": 0.0}
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind(("127.0.0.1", 0))
        self.port = self.udp.getsockname()[1]
        self.client = None
        self.datagram_sequence = 0
        self.ended = threading.Event()
        threading.Thread(target=self.read_datagrams, daemon=True).start()

    def send(self, ident, record):
        self.server.send(self.session, ident, record, FIRST_ROOM)

    def send_datagram(self, ident, record):
        data = wire.frame(ident, record.SerializePartialToString(), self.datagram_sequence, FIRST_ROOM, True)
        self.datagram_sequence += 1
        self.udp.sendto(data, self.client)

    def read_datagrams(self):
        while not self.ended.is_set():
            try:
                data, source = self.udp.recvfrom(65536)
            except OSError:
                return
            if len(data) < wire.HEADER:
                continue
            length, _, _, ident, _, digest, reserved = wire.parse_header(data[:wire.HEADER])
            payload = data[wire.HEADER:length]
            if reserved or length != len(data) or wire.payload_hash(payload) != digest:
                continue
            with self.server.store.lock, self.lock:
                self.on_datagram(ident, payload, source)

    def on_datagram(self, ident, payload, source):
        if ident == ROOM_BIND:
            request = self.server.message("RoomBindReq", payload)
            # Only the entering player's own connection and room bind the channel.
            if request.ConnectionNumber != self.session["connection"] or request.RoomNumber != FIRST_ROOM:
                return
            if self.client is None:
                self.client = source
                threading.Thread(target=self.run, daemon=True).start()
            if source == self.client:
                self.send_datagram(ROOM_BIND_ANSWER, self.server.message("RoomBindAns", ConnectionNumber=request.ConnectionNumber))
        elif source == self.client:
            self.on_message(ident, payload)

    def on_message(self, ident, payload):
        with self.lock:
            if ident == MOVE:
                request = self.server.message("MoveReq", payload)
                if request.ActorId == self.actor_id and request.HasField("To"):
                    self.player = list(from_point(request.To))
            elif ident == POSITION:
                request = self.server.message("PositionSync", payload)
                if request.ActorId == self.actor_id and request.HasField("Position"):
                    self.player = list(from_point(request.Position))
            elif ident == HIT:
                self.on_hit(self.server.message("HitReq", payload))

    def on_hit(self, request):
        if request.AttackerId != self.actor_id:
            return
        states = []
        for target in request.Targets:
            mob = self.mobs.get(target.TargetId)
            if mob is None or mob["hp"] <= 0:
                continue
            damage = min(self.blow, mob["hp"])
            mob["hp"] -= damage
            at = point(*mob["at"])
            states.append({"TargetId": target.TargetId, "Damage": -damage, "DamageFlag": False, "Killed": mob["hp"] <= 0,
                           "HitPos": at, "PushPos": at, "Field7": True, "Field8": False, "RemainHp": mob["hp"], "EffectKind": 0})
        if states:
            self.send(HIT_ANSWER, self.server.message("HitAns", AttackerId=self.actor_id, AttackerPos=point(*self.player),
                                                      SkillId=request.SkillId, StepIndex=request.StepIndex,
                                                      HitIndex=request.HitIndex, Targets=states))

    def run(self):
        with self.server.store.lock, self.lock:
            spawns = [{"MobKind": m["kind"], "ActorId": number, "Position": point(*m["at"]), "Heading": 180.0,
                       "SpawnState": 1, "AIParams": {"Param1": 0.3, "Param2": 0.7, "Param3": 5.0}, "StartValue": 1}
                      for number, m in sorted(self.mobs.items())]
            self.send(MOB_SPAWN, self.server.message("MobSpawnNotify", Mobs=spawns))
        while not self.ended.wait(TICK):
            with self.server.store.lock, self.lock:
                for number, mob in sorted(self.mobs.items()):
                    if mob["hp"] > 0:
                        self.step(number, mob)

    def step(self, number, mob):
        dx, dz = self.player[0] - mob["at"][0], self.player[1] - mob["at"][1]
        distance = math.hypot(dx, dz)
        heading = math.degrees(math.atan2(dx, dz))
        mob["pause"] = max(0.0, mob["pause"] - TICK)
        if distance > REACH:
            travel = min(mob["speed"] * TICK, distance - REACH * 0.8)
            mob["at"][0] += dx / distance * travel
            mob["at"][1] += dz / distance * travel
            self.send(MOB_CHASE, self.server.message("MobChaseNotify", MobId=number, TargetId=self.actor_id,
                                                     MobPos=point(*mob["at"]), Heading=heading, Speed=mob["speed"]))
        elif mob["pause"] <= 0.0:
            mob["pause"] = ATTACK_PAUSE
            self.send(MOB_ATTACK, self.server.message("MobAttackNotify", MobId=number, TargetId=self.actor_id, AttackId=0,
                                                      MobPos=point(*mob["at"]), Heading=heading, Field6=False,
                                                      DelayMs=int(WINDUP * 1000)))
            threading.Timer(WINDUP, self.strike, args=(number,)).start()

    def strike(self, number):
        with self.server.store.lock, self.lock:
            mob = self.mobs[number]
            if self.ended.is_set() or mob["hp"] <= 0 or self.player_hp <= 0:
                return
            damage = min(mob["attack"], self.player_hp)
            self.player_hp -= damage
            at = point(*self.player)
            self.send(HIT_ANSWER, self.server.message("HitAns", AttackerId=number, AttackerPos=point(*mob["at"]), SkillId=0,
                                                      StepIndex=0, HitIndex=0, Targets=[{
                                                          "TargetId": self.actor_id, "Damage": -damage, "DamageFlag": False,
                                                          "Killed": self.player_hp <= 0, "HitPos": at, "PushPos": at,
                                                          "Field7": True, "Field8": False, "RemainHp": self.player_hp,
                                                          "EffectKind": 0}]))

    def close(self):
        self.ended.set()
        self.udp.close()
