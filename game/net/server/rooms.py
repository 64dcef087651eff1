"""The rooms of the game server: entering (a quick entry into an open room of the play mode, a new
room, or a given one), the seats of two teams, the ready marks, the host's countdown and the start
of the match, team changes and leaving; and the datagram port on which a room's members bind their
datagram channel with the connection number the game conversation's login gave them, which no
stranger can guess; an address is one member's channel. The countdown runs on the server's clock,
so a host whose window is away starts its match all the same. A started room's match is its battle
(battle.py), which begins once every member has said its stage has loaded, or once the wave file's
`loadSeconds` have passed for those who have: a member whose stage comes later joins the battle
running. Its messages come on the stream or on a member's bound channel. A member's requests are
taken as its own: the actor id in them is never trusted."""
import asyncio

import battle
import drops
import wire

PLAYER_JOINED, PLAYER_LEFT = 10, 24
ROOM_ENTER, ROOM_ENTER_ANSWER = 29, 16
ROOM_BIND, ROOM_BIND_ANSWER = 41, 42
READY, START_SIGNAL, START_ANSWER = 44, 45, 46
TEAM_SELECT, TEAM_SELECT_ANSWER = 47, 48
LEAVE_ROOM = 49
STAGE_LOADED = 50
ROOM_LIST, ROOM_LIST_ANSWER = 32, 33
CHAT = 9
ENTERED, NO_ROOM, REFUSED = 0, 1, 2
SEATS_PER_TEAM = 4
TEAM_BATTLE = 2
FIRST_ROOM = 12
# The room screen's count of five before the match starts.
COUNTDOWN_SECONDS = 5.0
ENTRY_BYTES = 1500
# Above the battle's monster ids, so that a member and a monster never share one.
FIRST_ACTOR = 1000


def public_number(actor):
    """What the other members know a member by: connection numbers are odd, so no member takes
    another's for its own."""
    return (actor << 1) & 0xFFFFFFFF


class Rooms:
    def __init__(self, server):
        self.server = server
        self.rooms = {}
        self.next_room = FIRST_ROOM
        self.next_actor = FIRST_ACTOR
        self.datagram_port = 0
        self.channel = None

    async def listen_datagrams(self):
        """The port a room's members bind their datagram channel on; it answers each bind."""
        loop = asyncio.get_running_loop()
        self.channel, _ = await loop.create_datagram_endpoint(lambda: Datagrams(self), local_addr=("127.0.0.1", 0))
        self.datagram_port = self.channel.get_extra_info("sockname")[1]

    def on_packet(self, data, peer):
        if len(data) < wire.HEADER:
            return
        length, _, sequence, ident, _, digest, reserved = wire.parse_header(data[: wire.HEADER])
        payload = data[wire.HEADER : length]
        if reserved or length != len(data) or wire.payload_hash(payload) != digest:
            return
        if ident == ROOM_BIND:
            self.server.act(lambda: self.on_bind(peer, sequence, payload), "datagram %d" % ident)
        else:
            self.server.act(lambda: self.on_datagram(peer, ident, payload), "datagram %d" % ident)

    def on_bind(self, peer, sequence, payload):
        """Only a room's member binds, only in its own room, and its channel stays on the first
        address that bound it."""
        request = self.server.message("RoomBindReq", payload)
        room = self.rooms.get(request.RoomNumber)
        member = (
            next((m for m in self.members(room) if m["connection"] == request.ConnectionNumber), None) if room else None
        )
        if member is None or self.bound(peer) not in (None, member) or member.setdefault("datagram", peer) != peer:
            return
        answer = self.server.message("RoomBindAns", ConnectionNumber=request.ConnectionNumber)
        self.channel.sendto(
            wire.frame(ROOM_BIND_ANSWER, answer.SerializePartialToString(), sequence, room["number"], True), peer
        )

    def bound(self, peer):
        """The member whose channel that address is."""
        return next((m for room in self.rooms.values() for m in self.members(room) if m.get("datagram") == peer), None)

    def on_datagram(self, peer, ident, payload):
        member = self.bound(peer)
        if member is not None:
            self.on_room_message(ident)(member, payload)

    # Members and what they are told.

    def members(self, room):
        return [m for m in room["members"] if m.get("room") is room]

    def tell(self, room, ident, record, but=None, number=0):
        for member in self.members(room):
            if member is not but:
                self.server.send(member, ident, record, number)

    def team_entries(self, room):
        """Each member's kills and damage in the room's last match, as every member's result showed them."""
        return [
            {
                "EntryId": m["player"].Actor.Field3,
                "ValueA": m.get("record", (0, 0))[0],
                "ValueB": m.get("record", (0, 0))[1],
            }
            for m in self.members(room)
        ]

    def open_room(self, mode):
        for room in self.rooms.values():
            if room["mode"] == mode and not room["started"] and len(self.members(room)) < 2 * SEATS_PER_TEAM:
                return room
        return None

    def on_enter(self, session, payload):
        request = self.server.message("RoomEnterReq", payload)
        # Every member's entry goes out in each answer about the room: a full room's must fit a packet.
        if session.get("account") is None or session.get("room") is not None or request.Player.ByteSize() > ENTRY_BYTES:
            self.refuse(session, REFUSED, request.RoomNo, False)
            return
        if request.QuickEntry:
            room = self.open_room(request.Mode)
        elif request.RoomNo:
            room = self.rooms.get(request.RoomNo)
        else:
            room = {
                "number": self.next_room,
                "mode": request.Mode,
                "stage": request.StageNo,
                "host": None,
                "members": [],
                "started": False,
                "loaded": set(),
                "battle": None,
                "countdown": None,
                "loading": None,
            }
            self.rooms[room["number"]] = room
            self.next_room += 1
        if room is None or room["started"] or len(self.members(room)) >= 2 * SEATS_PER_TEAM:
            self.refuse(session, NO_ROOM, request.RoomNo, True)
            return
        player = request.Player
        # The device id is the account server's login name: it never reaches another member.
        player.User.ClearField("DeviceId")
        player.User.UserNo = session["connection"]
        player.Actor.Field3 = self.next_actor
        self.next_actor += 1
        first = sum(1 for m in self.members(room) if m["player"].TeamFlag)
        player.TeamFlag = first <= len(self.members(room)) - first
        player.Ready = False
        session["player"] = player
        session["room"] = room
        room["members"].append(session)
        if room["host"] is None:
            room["host"] = player.Actor.Field3
        entries = self.team_entries(room) if room["mode"] == TEAM_BATTLE else []
        answer = self.server.message(
            "RoomEnterAns",
            Result=ENTERED,
            RoomNo=room["number"],
            HostId=room["host"],
            DatagramPort=self.datagram_port,
            HostFlag=int(room["host"] == player.Actor.Field3),
            Mode=room["mode"],
            NoRoom=False,
            TeamEntries=entries,
        )
        answer.Players.extend(m["player"] if m is session else self.public_entry(m) for m in self.members(room))
        self.server.send(session, ROOM_ENTER_ANSWER, answer)
        joined = self.server.message("PlayerJoinNotify", Field1=room["number"])
        joined.Player.CopyFrom(self.public_entry(session))
        if entries:
            joined.TeamEntry.CopyFrom(self.server.message("ResultEntry", **entries[-1]))
        self.tell(room, PLAYER_JOINED, joined, but=session)

    def public_entry(self, member):
        """A member's entry as the others see it: its connection number, which binds its datagram
        channel, stands replaced by an even number of its actor id, which no connection number is."""
        entry = self.server.message("PlayerInfo")
        entry.CopyFrom(member["player"])
        entry.User.UserNo = public_number(entry.Actor.Field3)
        return entry

    def refuse(self, session, result, number, no_room):
        self.server.send(
            session,
            ROOM_ENTER_ANSWER,
            self.server.message("RoomEnterAns", Result=result, RoomNo=number, NoRoom=no_room),
        )

    def room_of(self, session):
        room = session.get("room")
        if room is None:
            raise LookupError("a room request outside a room")
        return room, session["player"].Actor.Field3

    def on_ready(self, session, payload):
        request = self.server.message("PlayerReady", payload)
        room, actor = self.room_of(session)
        session["player"].Ready = request.Ready
        self.tell(room, READY, self.server.message("PlayerReady", ActorId=actor, Ready=request.Ready))

    def on_start_signal(self, session, payload):
        request = self.server.message("StartSignal", payload)
        room, actor = self.room_of(session)
        if actor != room["host"]:
            raise PermissionError("only the host starts the match")
        if room["started"]:
            return
        if request.Start:
            self.tell(room, START_SIGNAL, self.server.message("StartSignal", ActorId=actor, Start=True), but=session)
            self.stop_timer(room, "countdown")
            room["countdown"] = asyncio.get_running_loop().call_later(
                COUNTDOWN_SECONDS, self.server.act, lambda: self.start_match(room), "a room's countdown"
            )
        elif room["countdown"] is None:
            # A start without a countdown, at once; one counting down starts when the server's count ends.
            self.start_match(room)

    @staticmethod
    def stop_timer(room, name):
        if room[name] is not None:
            room[name].cancel()
            room[name] = None

    def start_match(self, room):
        """The countdown is over: a team battle starts when both teams have players, any other
        room's battle with whoever is in it. Its stages load for at most the wave file's
        `loadSeconds` before the battle begins for those that have."""
        room["countdown"] = None
        if room["started"] or self.rooms.get(room["number"]) is not room:
            return
        teams = {m["player"].TeamFlag for m in self.members(room)}
        accepted = teams == {True, False} or room["mode"] != TEAM_BATTLE
        self.tell(room, START_ANSWER, self.server.message("StartAns", ActorId=room["host"], Accepted=accepted))
        if accepted:
            room["started"] = True
            if self.server.wave is not None:
                room["loading"] = asyncio.get_running_loop().call_later(
                    self.server.wave["loadSeconds"],
                    self.server.act,
                    lambda: self.begin_when_loaded(room, True),
                    "a room's stage loading",
                )

    def on_stage_loaded(self, session, payload):
        self.server.message("PlayerEventReq", payload)
        room, actor = self.room_of(session)
        if not room["started"]:
            raise LookupError("a stage loaded before the match started")
        room["loaded"].add(actor)
        if room["battle"] is not None:
            room["battle"].join(session)
        else:
            self.begin_when_loaded(room, room["loading"] is None)

    def begin_when_loaded(self, room, bound=False):
        """The battle begins when every member still in the room stands in its stage, or, once the
        loading's bound has passed, when any does."""
        if self.rooms.get(room["number"]) is not room or not room["started"]:
            return
        if bound:
            room["loading"] = None
        present = {m["player"].Actor.Field3 for m in self.members(room)}
        loaded = present & room["loaded"]
        if room["battle"] is None and self.server.wave is not None and loaded and (bound or present <= loaded):
            self.stop_timer(room, "loading")
            room["battle"] = battle.Battle(self.server, self, room)

    def match_ended(self, room, results):
        """The room is open again: its host's next start starts another match, and newcomers may
        enter; each member's results ({actor: (kills, damage)}) stay its team entry's."""
        for member in self.members(room):
            member["record"] = results.get(member["player"].Actor.Field3, (0, 0))
        self.stop_timer(room, "loading")
        room["started"] = False
        room["loaded"] = set()
        room["battle"] = None

    def on_team_select(self, session, payload):
        request = self.server.message("TeamSelectReq", payload)
        room, actor = self.room_of(session)
        seated = sum(1 for m in self.members(room) if m["player"].TeamFlag == request.Team and m is not session)
        applied = seated < SEATS_PER_TEAM
        if applied:
            session["player"].TeamFlag = request.Team
        self.tell(
            room,
            TEAM_SELECT_ANSWER,
            self.server.message("TeamSelectAns", ActorId=actor, Team=request.Team, Applied=applied),
        )

    def on_leave(self, session, payload):
        self.server.message("LeaveRoomReq", payload)
        self.leave(session)

    def leave(self, session):
        """A member leaves its room (also when its connection ends); the first one left hosts."""
        room = session.get("room")
        if room is None:
            return
        actor = session["player"].Actor.Field3
        room["members"].remove(session)
        session["room"] = None
        # The next room is bound anew, from whatever address the member then uses, and shows no
        # results of this one.
        session.pop("datagram", None)
        session.pop("record", None)
        left = self.members(room)
        if not left:
            if room["battle"] is not None:
                room["battle"].close()
            self.stop_timer(room, "countdown")
            self.stop_timer(room, "loading")
            del self.rooms[room["number"]]
            return
        if room["host"] == actor:
            room["host"] = left[0]["player"].Actor.Field3
        self.tell(
            room,
            PLAYER_LEFT,
            self.server.message(
                "PlayerLeaveNotify", ConnectionNo=public_number(actor), ActorId=actor, HostId=room["host"]
            ),
        )
        if room["started"]:
            self.begin_when_loaded(room)

    def on_room_list(self, session, payload):
        """The count of the players logged in, which the lobby shows, and of the play mode's rooms
        open to a quick entry."""
        request = self.server.message("RoomListReq", payload)
        count = sum(1 for r in self.rooms.values() if r["mode"] == request.Mode and not r["started"])
        self.server.send(
            session,
            ROOM_LIST_ANSWER,
            self.server.message("RoomListAns", Field1=0, Field3=len(self.server.numbers), Field4=count),
        )

    def on_room_message(self, ident):
        """The handler of a battle message, which the stream carries as well as the channel."""

        def handle(session, payload):
            room = session.get("room")
            if room is not None and room["battle"] is not None:
                room["battle"].on_message(session["player"].Actor.Field3, ident, payload)

        return handle

    def on_chat(self, session, payload):
        """A member's line reaches the room's other members; the speaker has listed it already."""
        room = session.get("room")
        if room is None:
            raise PermissionError("a room's chat outside a room")
        line = self.server.message("ChatMessage", payload)
        line.RoomNumber = room["number"]
        self.tell(room, CHAT, line, but=session, number=room["number"])

    def handlers(self):
        handlers = {
            CHAT: self.on_chat,
            ROOM_LIST: self.on_room_list,
            ROOM_ENTER: self.on_enter,
            READY: self.on_ready,
            START_SIGNAL: self.on_start_signal,
            TEAM_SELECT: self.on_team_select,
            LEAVE_ROOM: self.on_leave,
            STAGE_LOADED: self.on_stage_loaded,
        }
        fights = (
            battle.MOVE,
            battle.ACTION,
            battle.POSITION,
            battle.TURN,
            battle.HIT,
            battle.REVIVE,
            battle.FEVER,
            drops.DROP_PICKUP,
        )
        handlers.update({ident: self.on_room_message(ident) for ident in fights})
        return handlers


class Datagrams(asyncio.DatagramProtocol):
    def __init__(self, rooms):
        self.rooms = rooms

    def datagram_received(self, data, peer):
        self.rooms.on_packet(data, peer)
