"""Two players in one room of the game server, each on a game conversation of its own: entering,
the teams, readying, the host's countdown and start, the battle both fight, the datagram binding,
and leaving."""
import socket
import time
import unittest

import test_gameserver as base
import wire

game = base.game


class Player(base.Connection):
    """A logged-in member of the game conversation."""

    def __init__(self, test, user):
        login = base.Connection(test.login_port)
        answer = login.ask(68, game.LoginReq(LoginName=user, Field3="device-" + user, DataVersion=1), 69, "LoginAns")
        login.close()
        super().__init__(test.game_port)
        entered = self.ask(
            70, game.ReloginReq(LoginName=user, AccountKey=answer.AccountKey, DataVersion=1), 69, "LoginAns"
        )
        test.assertEqual(0, entered.Result)
        self.connection = entered.ConnectionNumber
        self.user = user

    def receive(self, ident, kind):
        got, _, payload = wire.read_packet(self.sock)
        assert got == ident, "message %d, expected %d" % (got, ident)
        record = getattr(game, kind)()
        record.ParseFromString(payload)
        return record

    def enter(self, room=0, quick=False, mode=2, hp=100, kept=()):
        """The room's entry, with the kept items (type, count) it brings. The game puts its device id
        into its entry."""
        player = game.PlayerInfo(
            User=game.UserInfo(
                UserNo=0,
                Name=self.user,
                CharacterKind=1,
                Field4=7,
                Exp=0,
                Field6=1,
                Language=2,
                DeviceId="device-" + self.user,
            ),
            Actor=game.ActorInfo(Field1=hp, Field2=50, Field3=0),
            Items=[
                game.ItemDropEntry(
                    Equipped=False, Item=game.DropItemInfo(ItemType=kind, Count=count, Field3=0, Field4=0, Field5=0)
                )
                for kind, count in kept
            ],
        )
        return self.ask(
            29,
            game.RoomEnterReq(ConnectionNo=self.connection, RoomNo=room, Player=player, Mode=mode, QuickEntry=quick),
            16,
            "RoomEnterAns",
        )

    def until(self, ident, kind):
        """The next message of that kind, past the others."""
        while True:
            got, room, payload = wire.read_packet(self.sock)
            if got == ident:
                record = getattr(game, kind)()
                record.ParseFromString(payload)
                return room, record

    def stage_loaded(self):
        self.ask(50, game.PlayerEventReq(ActorId=0))

    def board(self, kind):
        """The board's scores by display name, as the lobby reads its first page."""
        page = self.ask(
            75,
            game.RankRangeReq(Board=kind, FirstRank=1, LastRank=10, Name=self.user, Flag=False, Language=2),
            76,
            "RankRangeAns",
        )
        return {entry.Name.split("+")[1]: entry.Score for entry in page.Entries}

    def silent(self):
        """True when nothing more arrives within a short while."""
        self.sock.settimeout(0.3)
        try:
            return self.sock.recv(1) == b""
        except socket.timeout:
            return True
        finally:
            self.sock.settimeout(5)


class RoomTests(unittest.TestCase):
    setUp, start, stop, tearDown, restart_with_wave = (
        base.GameServerTests.setUp,
        base.GameServerTests.start,
        base.GameServerTests.stop,
        base.GameServerTests.tearDown,
        base.GameServerTests.restart_with_wave,
    )

    def test_two_players_enter_ready_and_start_a_match_the_host_counts_down(self):
        host, guest = Player(self, "host"), Player(self, "guest")
        self.assertTrue(guest.enter(quick=True).NoRoom, "no room to enter quickly yet")
        made = host.enter()
        self.assertEqual(0, made.Result)
        self.assertEqual(1, made.HostFlag)
        own = made.Players[0]
        self.assertEqual((host.connection, True), (own.User.UserNo, own.TeamFlag))
        self.assertEqual(own.Actor.Field3, made.HostId)
        self.assertNotEqual(0, made.DatagramPort)

        joined = guest.enter(quick=True)
        self.assertEqual((0, made.RoomNo, 0), (joined.Result, joined.RoomNo, joined.HostFlag))
        self.assertEqual(["host", "guest"], [p.User.Name for p in joined.Players])
        self.assertEqual(
            [True, False], [p.TeamFlag for p in joined.Players], "the second player sits on the other team"
        )
        self.assertEqual(2, len(joined.TeamEntries), "a team battle's entries, one a player")
        notice = host.receive(10, "PlayerJoinNotify")
        guest_id = notice.Player.Actor.Field3
        self.assertEqual("guest", notice.Player.User.Name)

        guest.ask(44, game.PlayerReady(ActorId=own.Actor.Field3, Ready=True))
        for member in (host, guest):
            ready = member.receive(44, "PlayerReady")
            self.assertEqual((guest_id, True), (ready.ActorId, ready.Ready), "the sender's own id, whatever it claimed")

        guest.ask(45, game.StartSignal(ActorId=own.Actor.Field3, Start=True))
        self.assertTrue(host.silent(), "only the host starts the countdown")
        host.ask(45, game.StartSignal(ActorId=own.Actor.Field3, Start=True))
        self.assertTrue(guest.receive(45, "StartSignal").Start)
        host.ask(45, game.StartSignal(ActorId=own.Actor.Field3, Start=False))
        for member in (host, guest):
            started = member.receive(46, "StartAns")
            self.assertEqual((own.Actor.Field3, True), (started.ActorId, started.Accepted))
        self.assertTrue(Player(self, "late").enter(quick=True).NoRoom, "a started room takes no one")

    def test_both_members_fight_one_battle_and_both_are_told_its_result(self):
        # The wave within the members' reach of their start.
        self.restart_with_wave(
            monsters=[{"kind": 40, "at": [-2, 4]}, {"kind": 90, "at": [2, 5]}, {"kind": 91, "at": [0, 6]}]
        )
        host, guest = Player(self, "host"), Player(self, "guest")
        made = host.enter(mode=0)
        guest.enter(room=made.RoomNo)
        guest_id = host.receive(10, "PlayerJoinNotify").Player.Actor.Field3
        host.ask(45, game.StartSignal(ActorId=0, Start=False))
        self.assertTrue(guest.receive(46, "StartAns").Accepted, "a room that is no team battle starts on one team too")
        host.receive(46, "StartAns")
        for member in (host, guest):
            member.stage_loaded()
        starts = [member.until(60, "ActorSpawnListNotify")[1] for member in (host, guest)]
        for member in (host, guest):
            _, standing = member.until(56, "BattleStatus")
            self.assertEqual(
                ([made.HostId], [guest_id], 0),
                (
                    [m.ActorId for m in standing.FirstTeam.Members],
                    [m.ActorId for m in standing.SecondTeam.Members],
                    standing.FirstTeam.Score,
                ),
                "each member on its team at the start, no kills yet",
            )
        places = [[(a.Field3, a.Move.Position.X, a.Move.Position.Z) for a in start.Actors] for start in starts]
        self.assertEqual(places[0], places[1], "both are told the same start")
        self.assertEqual(places[0], [(a.Field3, a.Move.Position2.X, a.Move.Position2.Z) for a in starts[0].Actors])
        self.assertEqual([made.HostId, guest_id], [actor for actor, _, _ in places[0]])
        self.assertEqual(2, len({(x, z) for _, x, z in places[0]}), "each member on a place of its own")
        spawns = [member.until(11, "MobSpawnNotify") for member in (host, guest)]
        self.assertEqual([made.RoomNo] * 2, [room for room, _ in spawns], "the room's own number")
        self.assertEqual(*[[(m.ActorId, m.MobKind) for m in notice.Mobs] for _, notice in spawns])
        ids = [m.ActorId for m in spawns[0][1].Mobs]
        # Both walk into the wave, within reach of all its monsters.
        for member, actor in ((host, made.HostId), (guest, guest_id)):
            member.ask(1, game.MoveReq(ActorId=actor, To=game.Point(X=0, Z=100)))

        # The guest's hits on its bound channel and the host's on the stream are both the server's to decide.
        channel = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        channel.settimeout(5)
        bind = game.RoomBindReq(ConnectionNumber=guest.connection, LocalId=guest_id, RoomNumber=made.RoomNo)
        channel.sendto(
            wire.frame(41, bind.SerializePartialToString(), 0, made.RoomNo, True), ("127.0.0.1", made.DatagramPort)
        )
        channel.recvfrom(4096)
        hits, sequence, standings = {made.HostId: 0, guest_id: 0}, 0, {host: [], guest: []}
        for target in ids:
            killed = False
            while not killed:
                report = game.HitReq(
                    AttackerId=made.HostId,
                    SkillId=0,
                    StepIndex=0,
                    HitIndex=0,
                    IsLast=True,
                    Targets=[game.HitTarget(TargetId=target, Angle=0, Field3=False)],
                )
                if sequence % 2:
                    channel.sendto(
                        wire.frame(3, report.SerializePartialToString(), sequence, made.RoomNo, True),
                        ("127.0.0.1", made.DatagramPort),
                    )
                else:
                    host.ask(3, report)
                sequence += 1
                for member in (host, guest):
                    while True:
                        _, answer = member.until(4, "HitAns")
                        if answer.AttackerId in hits:
                            break
                hits[answer.AttackerId] += 1
                killed = answer.Targets[0].Killed
            for member in (host, guest):
                _, standing = member.until(56, "BattleStatus")
                standings[member].append((standing.FirstTeam.Score, standing.SecondTeam.Score))
        channel.close()
        self.assertEqual([(1, 0), (1, 1), (1, 2)], standings[host], "each kill tells the new standing")
        self.assertEqual(standings[host], standings[guest], "to every member alike")
        # The wave's 45, 90 and 180 hit points against blows of 100: the host kills the first, the
        # guest the second, and the third falls to the guest's blow after the host's.
        self.assertEqual({made.HostId: 2, guest_id: 2}, hits, "each hit counts for its sender, whatever id it names")
        for member in (host, guest):
            _, standing = member.until(56, "BattleStatus")
            # A member's score is its kills, as the week's online board counts them.
            self.assertEqual(
                ([(made.HostId, 1, 1, 145)], [(guest_id, 2, 2, 170)], 1, 2),
                (
                    [(m.ActorId, m.Count1, m.Count3, m.Points) for m in standing.FirstTeam.Members],
                    [(m.ActorId, m.Count1, m.Count3, m.Points) for m in standing.SecondTeam.Members],
                    standing.FirstTeam.Score,
                    standing.SecondTeam.Score,
                ),
                "the teams' kills, scores and damage just before the result",
            )
            _, result = member.until(58, "BattleResult")
            self.assertEqual(
                (0, 1), (result.EndKind, result.Outcome), "the wave fallen, the second team's two kills won"
            )
            self.assertEqual(
                [(made.HostId, 1, 145), (guest_id, 2, 170)],
                [(e.EntryId, e.ValueA, e.ValueB) for e in result.Entries],
                "kills and damage by member",
            )
        self.assertTrue(host.silent(), "one result, once")
        self.assertEqual({"host": 1, "guest": 2}, guest.board(1), "the kills are the week's online scores")
        self.assertEqual(
            {"host": 0xFFFFFFFF - 1, "guest": 1 << 32 | 0xFFFFFFFF},
            host.board(2),
            "the winning side's match in the records' upper half, the other's in the lower",
        )

    def test_a_member_that_falls_ends_the_battle_unwon(self):
        # The member claims far more hit points than any brings: it has the wave file's most, 100.
        self.restart_with_wave(playerHp=100)
        host = Player(self, "host")
        made = host.enter(mode=0, hp=4000000)
        host.ask(45, game.StartSignal(ActorId=0, Start=False))
        host.stage_loaded()
        _, start = host.until(60, "ActorSpawnListNotify")
        self.assertEqual([100], [a.Field1 for a in start.Actors], "the hit points the server holds, told to all")
        host.until(11, "MobSpawnNotify")
        # Among the wave, whose blows soon take the 100 hit points.
        host.ask(6, game.PositionSync(ActorId=0, Position=game.Point(X=0, Z=105), Heading=0))
        blows = []
        while not blows or not blows[-1].Killed:
            _, answer = host.until(4, "HitAns")
            if answer.Targets[0].TargetId == made.HostId:
                blows.append(answer.Targets[0])
        self.assertEqual(0, blows[-1].RemainHp)
        self.assertEqual(100, sum(-b.Damage for b in blows), "the blows took the server's 100, not the claimed ones")
        _, result = host.until(58, "BattleResult")
        self.assertEqual((2, 3), (result.EndKind, result.Outcome), "every member fallen, and won by no one")
        self.assertTrue(host.silent(), "no monster strikes on after the end")
        self.assertEqual({"host": 0}, host.board(1), "no kills, yet ranked")
        self.assertEqual({"host": 0xFFFFFFFF - 1}, host.board(2), "a lost match counted down in the lower half")
        host.close()
        self.stop()
        self.start()
        self.assertEqual(
            {"host": 0xFFFFFFFF - 1}, Player(self, "host").board(2), "kept by the store though a monster ended it"
        )

    def test_a_fallen_member_s_revive_request_stands_it_up_once_for_every_member(self):
        # The wave beside the guest's start, the second place of the row, far from the host's.
        self.restart_with_wave(
            reviveSeconds=1.0,
            revives=1,
            monsters=[{"kind": 40, "at": [6, 1]}, {"kind": 90, "at": [7, 0]}, {"kind": 91, "at": [6, -1]}],
        )
        host, guest = Player(self, "host"), Player(self, "guest")
        made = host.enter(mode=0)
        guest.enter(room=made.RoomNo)
        guest_id = host.receive(10, "PlayerJoinNotify").Player.Actor.Field3
        host.ask(45, game.StartSignal(ActorId=0, Start=False))
        for member in (guest, host):
            member.receive(46, "StartAns")
            member.stage_loaded()
        for member in (host, guest):
            member.until(11, "MobSpawnNotify")
        # The guest among the wave, the host far off, so that the host stands while the guest falls.
        host.ask(6, game.PositionSync(ActorId=made.HostId, Position=game.Point(X=0, Z=-300), Heading=0))
        guest.ask(6, game.PositionSync(ActorId=guest_id, Position=game.Point(X=0, Z=105), Heading=0))

        def blows_on_guest(until_killed):
            """The idents the guest hears until the next blow on it (or the one that fells it)."""
            heard = []
            while True:
                ident, _, payload = wire.read_packet(guest.sock)
                heard.append(ident)
                if ident == 4:
                    answer = game.HitAns()
                    answer.ParseFromString(payload)
                    if answer.Targets[0].TargetId == guest_id and (answer.Targets[0].Killed or not until_killed):
                        return heard, answer.Targets[0]

        _, felled = blows_on_guest(True)
        self.assertEqual(0, felled.RemainHp)
        guest.ask(40, game.RoomValueReq(ActorId=guest_id, Value=guest_id))
        time.sleep(1.0)
        guest.ask(40, game.RoomValueReq(ActorId=guest_id, Value=guest_id))
        for member in (host, guest):
            _, revival = member.until(54, "ActorActionNotify")
            self.assertEqual(
                (guest_id, 100, 50),
                (revival.ActorId, revival.ActionId, revival.ActionValue),
                "the entry's hit points and mana, told to every member",
            )
        guest.ask(40, game.RoomValueReq(ActorId=guest_id, Value=guest_id))
        heard, blow = blows_on_guest(False)
        self.assertNotIn(54, heard, "a request of a member standing revives nothing")
        self.assertGreater(blow.RemainHp, 0, "the next blow strikes a member on its feet")
        blows_on_guest(True)
        time.sleep(1.0)
        guest.ask(40, game.RoomValueReq(ActorId=guest_id, Value=guest_id))
        heard, end = [], time.monotonic() + 1.5
        while time.monotonic() < end:
            heard.append(wire.read_packet(host.sock)[0])
        self.assertNotIn(54, heard, "past the wave file's count of revives, none")
        with open(self.log_path, encoding="utf-8") as log:
            text = log.read()
        self.assertIn("revive of actor %d refused: 0.0 s after its fall" % guest_id, text, "none before the countdown")
        self.assertIn("revive of actor %d refused: revived 1 times" % guest_id, text)

    def test_a_member_s_own_moves_places_actions_and_fever_reach_the_other_and_its_monsters_moves_do_not(self):
        host, guest = Player(self, "host"), Player(self, "guest")
        made = host.enter(mode=0)
        guest.enter(room=made.RoomNo)
        host.receive(10, "PlayerJoinNotify")
        host.ask(45, game.StartSignal(ActorId=0, Start=False))
        for member in (host, guest):
            member.receive(46, "StartAns")
            member.stage_loaded()
        guest.until(11, "MobSpawnNotify")
        table = [
            (
                1,
                game.MoveReq(ActorId=made.HostId, To=game.Point(X=5, Z=-5)),
                2,
                "MoveNotify",
                lambda r: (r.To.X, r.To.Z),
                (5, -5),
            ),
            (
                6,
                game.PositionSync(ActorId=made.HostId, Position=game.Point(X=-3, Z=4), Heading=90),
                6,
                "PositionSync",
                lambda r: (r.Position.X, r.Position.Z, r.Heading),
                (-3, 4, 90),
            ),
            (
                5,
                game.PlayerAction(
                    ActorId=7,
                    From=game.Point(X=1, Z=1),
                    Heading=45,
                    TargetId=80,
                    To=game.Point(X=2, Z=2),
                    Action=3,
                    Value5=0,
                ),
                5,
                "PlayerAction",
                lambda r: (r.Action, r.TargetId),
                (3, 80),
            ),
            (51, game.PlayerFlag(ActorId=9, Flag=True), 51, "PlayerFlag", lambda r: (r.Flag,), (True,)),
            (
                8,
                game.TurnReq(ActorId=made.HostId, Pos=game.Point(X=-2, Z=3), Heading=30),
                7,
                "TurnNotify",
                lambda r: (r.Pos.X, r.Pos.Z, r.Heading),
                (-2, 3, 30),
            ),
        ]
        for sent, record, told, kind, seen, expected in table:
            with self.subTest(kind):
                # Long enough for the host to run to each place.
                time.sleep(0.5)
                host.ask(sent, record)
                _, relayed = guest.until(told, kind)
                self.assertEqual(
                    (made.HostId,) + expected, (relayed.ActorId,) + seen(relayed), "under the host's own id"
                )
        # A member also reports the moves of the monsters chasing it: they are no member's, and the
        # first move the other hears of after one is the member's own next.
        for sent, told, kind, monster, own, seen in (
            (
                1,
                2,
                "MoveNotify",
                game.MoveReq(ActorId=80, To=game.Point(X=9, Z=9)),
                game.MoveReq(ActorId=made.HostId, To=game.Point(X=4, Z=4)),
                lambda r: (r.To.X, r.To.Z),
            ),
            (
                6,
                6,
                "PositionSync",
                game.PositionSync(ActorId=80, Position=game.Point(X=9, Z=9), Heading=0),
                game.PositionSync(ActorId=made.HostId, Position=game.Point(X=4, Z=4), Heading=0),
                lambda r: (r.Position.X, r.Position.Z),
            ),
        ):
            with self.subTest("a monster's " + kind):
                time.sleep(0.3)
                host.ask(sent, monster)
                host.ask(sent, own)
                _, relayed = guest.until(told, kind)
                self.assertEqual((4, 4), seen(relayed), "the monster's move is not relayed as the host's")

    def test_a_member_is_held_where_it_could_have_run_to_and_strikes_nothing_beyond_its_reach(self):
        host = Player(self, "host")
        made = host.enter(mode=0)
        (spawned,) = self.start_match(host)
        # A burst of moves onto each monster and a blow at once: the server holds the member as far
        # as it runs, far out of reach.
        for mob in spawned.Mobs:
            host.ask(1, game.MoveReq(ActorId=made.HostId, To=mob.Position))
            host.ask(6, game.PositionSync(ActorId=made.HostId, Position=mob.Position, Heading=0))
            self.strike(host, made.HostId, mob.ActorId)
        host.ask(12, game.ConnectionCheck(ConnectionNo=0))
        heard = []
        while not heard or heard[-1] != 12:
            heard.append(wire.read_packet(host.sock)[0])
        self.assertNotIn(4, heard, "no blow lands from a place the member never reached")

    def start_match(self, host, *others):
        """The host's start and every member's stage loaded: the wave spawned, as all are told."""
        host.ask(45, game.StartSignal(ActorId=0, Start=False))
        for member in (host,) + others:
            self.assertTrue(member.until(46, "StartAns")[1].Accepted)
            member.stage_loaded()
        return [member.until(11, "MobSpawnNotify")[1] for member in (host,) + others]

    def strike(self, member, actor, target):
        member.ask(
            3,
            game.HitReq(
                AttackerId=actor,
                SkillId=0,
                StepIndex=0,
                HitIndex=0,
                IsLast=True,
                Targets=[game.HitTarget(TargetId=target, Angle=0, Field3=False)],
            ),
        )

    def test_a_room_plays_match_after_match_and_takes_newcomers_between(self):
        self.restart_with_wave(monsters=[{"kind": 40, "at": [0, 2]}])
        host = Player(self, "host")
        made = host.enter(mode=0)
        for match in range(2):
            with self.subTest(match=match):
                (spawned,) = self.start_match(host)
                self.strike(host, made.HostId, spawned.Mobs[0].ActorId)
                self.assertEqual(0, host.until(58, "BattleResult")[1].EndKind)
        late = Player(self, "late")
        self.assertEqual(
            (0, made.RoomNo),
            (lambda a: (a.Result, a.RoomNo))(late.enter(quick=True, mode=0)),
            "an ended match's room takes newcomers",
        )
        host.receive(10, "PlayerJoinNotify")
        self.assertEqual(2, len(self.start_match(host, late)), "and the host's next start is a match of both")

    def test_the_wave_fires_the_stage_s_trigger_and_a_fallen_monster_lays_its_drop_for_the_first_near_to_take(self):
        # The first monster drops a potion where it falls; the second keeps the match on.
        self.restart_with_wave(
            trigger="Arena Spawn", monsters=[{"kind": 40, "at": [0, 2], "drop": 900001}, {"kind": 40, "at": [0, 40]}]
        )
        host, guest = Player(self, "host"), Player(self, "guest")
        made = host.enter(mode=0, kept=[(900001, 2)])
        guest.enter(room=made.RoomNo)
        guest_id = host.receive(10, "PlayerJoinNotify").Player.Actor.Field3
        spawned = self.start_match(host, guest)
        for member in (host, guest):
            _, trigger = member.until(21, "TextNotify")
            self.assertEqual("Arena Spawn", trigger.ObjectName, "the stage's trigger the wave file names")
        self.strike(host, made.HostId, spawned[0].Mobs[0].ActorId)
        drops = [member.until(15, "DropListNotify")[1] for member in (host, guest)]
        self.assertEqual(drops[0], drops[1], "every member is told of the drop")
        (drop,) = drops[0].Drops
        self.assertEqual(
            (0, 1, 900001, 1, True), (drop.OwnerId, drop.DropNo, drop.Item.ItemType, drop.Item.Count, drop.Field5)
        )

        def pick_up(member, number, kind):
            member.ask(28, game.DropPickup(PlayerNo=7, DropNo=number, ItemType=kind))
            return member.until(63, "DropPickupAns")[1]

        for name, number, kind in (("no such drop", 2, 900001), ("another item", 1, 900003)):
            with self.subTest(name):
                refused = pick_up(guest, number, kind)
                self.assertEqual((guest_id, False, 0), (refused.PlayerNo, refused.Success, refused.ItemSerial))
        taken = pick_up(host, 1, 900001)
        self.assertEqual((made.HostId, 1, 900001, True), (taken.PlayerNo, taken.DropNo, taken.ItemType, taken.Success))
        self.assertGreater(taken.ItemSerial, 0, "a serial of the device's own")
        _, count = host.until(31, "ItemCountNotify")
        self.assertEqual(
            (made.HostId, 900001, 3),
            (count.ActorId, count.ItemType, count.Count),
            "the kept potions: the entry's two and the one taken",
        )
        _, gone = guest.until(28, "DropPickup")
        self.assertEqual(
            (made.HostId, 1, 900001), (gone.PlayerNo, gone.DropNo, gone.ItemType), "the other is told who took it"
        )
        self.assertFalse(pick_up(guest, 1, 900001).Success, "a drop is taken once")

    def test_the_wave_waits_for_every_member_s_stage_but_not_for_one_that_left(self):
        # A wave file from before the load's bound, which stands for one of 10 s.
        self.restart_with_wave(without=("loadSeconds", "seconds"))
        table = [("both load", ("host", "guest"), ()), ("the guest leaves instead", ("host",), ("guest",))]
        for case, loading, leaving in table:
            with self.subTest(case):
                members = {"host": Player(self, "host " + case), "guest": Player(self, "guest " + case)}
                made = members["host"].enter(mode=0)
                members["guest"].enter(room=made.RoomNo)
                members["host"].receive(10, "PlayerJoinNotify")
                members["host"].ask(45, game.StartSignal(ActorId=0, Start=False))
                for member in members.values():
                    self.assertTrue(member.receive(46, "StartAns").Accepted)
                members["host"].stage_loaded()
                self.assertTrue(members["host"].silent(), "no wave while a member's stage still loads")
                for name in leaving:
                    members[name].ask(49, game.LeaveRoomReq(ActorId=0))
                for name in loading[1:]:
                    members[name].stage_loaded()
                for name in loading:
                    _, spawned = members[name].until(11, "MobSpawnNotify")
                    self.assertEqual(
                        3, len(spawned.Mobs), "the wave, once every member still in the room stands in its stage"
                    )
                for member in members.values():
                    member.close()

    def two_in_a_room(self, names=("host", "guest"), **entry):
        """A host's new room and a guest in it: both players, the host's answer and the guest's actor id."""
        host, guest = Player(self, names[0]), Player(self, names[1])
        made = host.enter(**entry)
        guest.enter(room=made.RoomNo, **{k: v for k, v in entry.items() if k != "mode"})
        return host, guest, made, host.receive(10, "PlayerJoinNotify").Player.Actor.Field3

    def test_the_countdown_runs_on_the_server_s_clock_though_the_host_sends_nothing_more(self):
        host, guest, made, _ = self.two_in_a_room()
        # The host's window goes away once it has counted down from five: its end of the count never comes.
        host.ask(45, game.StartSignal(ActorId=0, Start=True))
        self.assertTrue(guest.receive(45, "StartSignal").Start)
        began = time.monotonic()
        host.ask(45, game.StartSignal(ActorId=0, Start=False))
        self.assertTrue(guest.silent(), "the host's own end of the count ends nothing early")
        for member in (host, guest):
            _, started = member.until(46, "StartAns")
            self.assertEqual((made.HostId, True), (started.ActorId, started.Accepted))
        self.assertGreater(time.monotonic() - began, 4.0, "after the count of five")

    def test_a_member_whose_stage_loads_late_joins_the_battle_the_others_began(self):
        self.restart_with_wave(
            loadSeconds=0.5, monsters=[{"kind": 40, "at": [-2, 4], "drop": 900001}, {"kind": 90, "at": [2, 5]}]
        )
        host, guest, made, guest_id = self.two_in_a_room(mode=0, hp=1000)
        host.ask(45, game.StartSignal(ActorId=0, Start=False))
        for member in (host, guest):
            self.assertTrue(member.receive(46, "StartAns").Accepted)
        host.stage_loaded()
        _, start = host.until(60, "ActorSpawnListNotify")
        self.assertEqual(
            [made.HostId], [a.Field3 for a in start.Actors], "the battle of those whose stage stood in time"
        )
        _, spawned = host.until(11, "MobSpawnNotify")
        time.sleep(0.5)
        host.ask(1, game.MoveReq(ActorId=made.HostId, To=game.Point(X=-20, Z=40)))
        self.strike(host, made.HostId, spawned.Mobs[0].ActorId)
        host.until(15, "DropListNotify")
        self.assertTrue(guest.silent(), "nothing of the battle reaches a member still loading")

        guest.stage_loaded()
        _, late = guest.until(60, "ActorSpawnListNotify")
        self.assertEqual([made.HostId, guest_id], [a.Field3 for a in late.Actors])
        self.assertEqual(1000, late.Actors[1].Field1)
        self.assertNotEqual(
            (0, 0),
            (late.Actors[0].Move.Position.X, late.Actors[0].Move.Position.Z),
            "the host where the server holds it now, not at its start",
        )
        self.assertEqual(
            [(a.Move.Position.X, a.Move.Position.Z) for a in late.Actors],
            [(a.Move.Position2.X, a.Move.Position2.Z) for a in late.Actors],
            "each headed where it stands: the newcomer puts the others' characters down at their destinations",
        )
        _, status = guest.until(56, "BattleStatus")
        self.assertEqual([(made.HostId, 1)], [(m.ActorId, m.Count1) for m in status.FirstTeam.Members])
        self.assertEqual([guest_id], [m.ActorId for m in status.SecondTeam.Members], "the newcomer on its team")
        _, wave = guest.until(11, "MobSpawnNotify")
        self.assertEqual([spawned.Mobs[1].ActorId], [m.ActorId for m in wave.Mobs], "only the monsters still standing")
        _, lying = guest.until(15, "DropListNotify")
        self.assertEqual([900001], [d.Item.ItemType for d in lying.Drops], "and the drops still lying")
        _, came = host.until(61, "ActorSpawnNotify")
        self.assertEqual((guest_id, guest_id), (came.ActorId, came.Actor.Field3), "the others see the newcomer come")
        self.assertEqual(
            (came.Actor.Move.Position.X, came.Actor.Move.Position.Z),
            (came.Actor.Move.Position2.X, came.Actor.Move.Position2.Z),
            "where it stands on its place of the row",
        )
        self.strike(guest, guest_id, spawned.Mobs[1].ActorId)
        for member in (host, guest):
            _, result = member.until(58, "BattleResult")
            self.assertEqual(
                [(made.HostId, 1), (guest_id, 1)],
                [(e.EntryId, e.ValueA) for e in result.Entries],
                "the newcomer's blow is the battle's, and the wave fell",
            )

    def test_the_result_tells_how_the_battle_ended_and_one_outcome_the_teams_kills_decide(self):
        # Two monsters a blow fells within reach, one far beyond the members' reach in a timed case.
        near = [{"kind": 40, "at": [-2, 4]}, {"kind": 40, "at": [2, 4]}]
        table = [
            ("the host's team kills more", near, {}, ("host", "host"), (0, 0)),
            ("the guest's team kills more", near, {}, ("guest", "guest"), (0, 1)),
            ("a kill each", near, {}, ("host", "guest"), (0, 2)),
            ("the time is up", near[:1] + [{"kind": 40, "at": [0, 300]}], {"seconds": 1.5}, ("host",), (1, 0)),
        ]
        for case, monsters, changes, killers, expected in table:
            with self.subTest(case):
                self.restart_with_wave(monsters=monsters, **changes)
                host, guest, made, guest_id = self.two_in_a_room(("host " + case, "guest " + case), mode=0)
                members, ids = {"host": host, "guest": guest}, {"host": made.HostId, "guest": guest_id}
                spawned, _ = self.start_match(members["host"], members["guest"])
                for name, mob in zip(killers, spawned.Mobs):
                    self.strike(members[name], ids[name], mob.ActorId)
                results = [member.until(58, "BattleResult")[1] for member in members.values()]
                self.assertEqual(
                    [expected] * 2, [(r.EndKind, r.Outcome) for r in results], "one end and outcome for all"
                )
                for member in members.values():
                    member.close()

    def test_a_newcomer_s_entry_shows_every_member_s_kills_of_the_last_match(self):
        self.restart_with_wave(
            monsters=[{"kind": 40, "at": [-2, 4]}, {"kind": 40, "at": [2, 4]}, {"kind": 40, "at": [0, 5]}]
        )
        host, guest, leaver = Player(self, "host"), Player(self, "guest"), Player(self, "leaver")
        made = host.enter()
        leaver.enter(room=made.RoomNo)
        guest.enter(room=made.RoomNo)
        ids = {}
        for player in (leaver, guest):
            ids[player] = host.receive(10, "PlayerJoinNotify").Player.Actor.Field3
        ids[host] = made.HostId
        leaver.receive(10, "PlayerJoinNotify")
        spawned = self.start_match(host, leaver, guest)[0]
        for player, mob in zip((leaver, guest, guest), spawned.Mobs):
            self.strike(player, ids[player], mob.ActorId)
            host.until(4, "HitAns")
        host.until(58, "BattleResult")
        leaver.ask(49, game.LeaveRoomReq(ActorId=0))
        host.until(24, "PlayerLeaveNotify")
        newcomer = Player(self, "newcomer").enter(quick=True)
        self.assertEqual(made.RoomNo, newcomer.RoomNo)
        newcomer_id = newcomer.Players[-1].Actor.Field3
        self.assertEqual(
            {made.HostId: 0, ids[guest]: 2, newcomer_id: 0},
            {e.EntryId: e.ValueA for e in newcomer.TeamEntries},
            "the members' own kills, by actor",
        )
        _, joined = host.until(10, "PlayerJoinNotify")
        self.assertEqual((newcomer_id, 0), (joined.TeamEntry.EntryId, joined.TeamEntry.ValueA))

    def test_a_match_with_one_team_empty_does_not_start(self):
        host, guest, _, _ = self.two_in_a_room()
        guest.ask(47, game.TeamSelectReq(ActorId=0, Team=True))
        for member in (host, guest):
            self.assertTrue(member.receive(48, "TeamSelectAns").Applied)
        host.ask(45, game.StartSignal(ActorId=0, Start=False))
        self.assertFalse(guest.receive(46, "StartAns").Accepted)

    def test_a_member_s_chat_reaches_the_other_members_and_a_chat_outside_a_room_is_refused(self):
        host, guest, outsider = Player(self, "host"), Player(self, "guest"), Player(self, "outsider")
        made = host.enter()
        guest.enter(room=made.RoomNo)
        host.receive(10, "PlayerJoinNotify")
        outsider.ask(9, game.ChatMessage(RoomNumber=made.RoomNo, Language=2, SenderName="outsider", Text="let me in"))
        for speaker, hearer, text in ((host, guest, "ready?"), (guest, host, "ready")):
            speaker.ask(9, game.ChatMessage(RoomNumber=0, Language=2, SenderName=speaker.user, Text=text))
            room, line = hearer.until(9, "ChatMessage")
            self.assertEqual(
                (made.RoomNo, made.RoomNo, speaker.user, text), (room, line.RoomNumber, line.SenderName, line.Text)
            )
        self.assertTrue(host.silent(), "the speaker's own line and the outsider's are not sent back")
        self.assertTrue(outsider.silent(), "no room's chat reaches a player outside it")

    def test_a_leaving_host_hands_the_room_to_the_next_member_and_an_empty_room_closes(self):
        host, guest = Player(self, "host"), Player(self, "guest")
        made = host.enter()
        guest_entry = guest.enter(room=made.RoomNo)
        host.receive(10, "PlayerJoinNotify")
        host.ask(49, game.LeaveRoomReq(ActorId=0))
        left = guest.receive(24, "PlayerLeaveNotify")
        guest_id = guest_entry.Players[1].Actor.Field3
        self.assertEqual((made.HostId, guest_id), (left.ActorId, left.HostId))
        self.assertNotIn(left.ConnectionNo, (host.connection, guest.connection), "no connection number reaches another")
        outsider = Player(self, "outsider")
        listed = outsider.ask(32, game.RoomListReq(Mode=2), 33, "RoomListAns")
        self.assertEqual((3, 1), (listed.Field3, listed.Field4), "three players logged in, the guest's room open")
        guest.close()
        end = time.monotonic() + 5
        while listed.Field4 and time.monotonic() < end:
            time.sleep(0.1)
            listed = outsider.ask(32, game.RoomListReq(Mode=2), 33, "RoomListAns")
        self.assertEqual((2, 0), (listed.Field3, listed.Field4), "the room closed with its last member, who is gone")

    def test_a_member_learns_nothing_of_another_that_logs_it_in_or_binds_its_channel(self):
        host, guest = Player(self, "host"), Player(self, "guest")
        made = host.enter()
        joined = guest.enter(room=made.RoomNo)
        seen_by_host = host.receive(10, "PlayerJoinNotify").Player
        seen_by_guest = joined.Players[0]
        own = joined.Players[1]
        self.assertEqual(guest.connection, own.User.UserNo, "a member's own entry names its own connection")
        for name, entry, member in (
            ("the host in the guest's answer", seen_by_guest, host),
            ("the guest in the host's notice", seen_by_host, guest),
        ):
            with self.subTest(name):
                self.assertFalse(entry.User.HasField("DeviceId"), "no device id")
                self.assertNotIn(entry.User.UserNo, (host.connection, guest.connection), "no connection number")
        with self.subTest("the number a member is known by binds nothing"):
            channel = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            channel.settimeout(0.5)
            request = game.RoomBindReq(ConnectionNumber=seen_by_guest.User.UserNo, LocalId=1, RoomNumber=made.RoomNo)
            channel.sendto(
                wire.frame(41, request.SerializePartialToString(), 0, datagram=True), ("127.0.0.1", made.DatagramPort)
            )
            self.assertRaises(socket.timeout, channel.recvfrom, 4096)
            channel.close()
        with self.subTest("nor does a leave notice name a connection"):
            host.ask(49, game.LeaveRoomReq(ActorId=0))
            left = guest.receive(24, "PlayerLeaveNotify")
            self.assertNotIn(left.ConnectionNo, (host.connection, guest.connection))
            self.assertEqual(seen_by_guest.User.UserNo, left.ConnectionNo, "the number the member was known by")

    def test_a_stranger_guessing_connection_numbers_binds_no_channel(self):
        host = Player(self, "host")
        made = host.enter()
        numbers = [host.connection] + [Player(self, "user%d" % n).connection for n in range(5)]
        self.assertEqual(6, len(set(numbers)))
        self.assertFalse(any(b - a == 1 for a, b in zip(sorted(numbers), sorted(numbers)[1:])), "no run to guess along")
        stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        stranger.settimeout(0.5)
        for guess in range(1, 3000):
            request = game.RoomBindReq(ConnectionNumber=guess, LocalId=1, RoomNumber=made.RoomNo)
            stranger.sendto(
                wire.frame(41, request.SerializePartialToString(), guess, datagram=True),
                ("127.0.0.1", made.DatagramPort),
            )
        self.assertRaises(socket.timeout, stranger.recvfrom, 4096)
        stranger.close()
        channel = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        channel.settimeout(5)
        request = game.RoomBindReq(ConnectionNumber=host.connection, LocalId=1, RoomNumber=made.RoomNo)
        channel.sendto(
            wire.frame(41, request.SerializePartialToString(), 0, datagram=True), ("127.0.0.1", made.DatagramPort)
        )
        self.assertEqual(
            42, wire.parse_header(channel.recvfrom(4096)[0][: wire.HEADER])[3], "the member's channel is its own"
        )
        channel.close()

    def test_a_member_binds_its_datagram_channel_and_no_one_else(self):
        host = Player(self, "host")
        made = host.enter()
        channel = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        channel.settimeout(5)
        request = game.RoomBindReq(ConnectionNumber=host.connection, LocalId=1, RoomNumber=made.RoomNo)
        channel.sendto(
            wire.frame(41, request.SerializePartialToString(), 0, datagram=True), ("127.0.0.1", made.DatagramPort)
        )
        data, _ = channel.recvfrom(4096)
        stranger = game.RoomBindReq(ConnectionNumber=host.connection + 100, LocalId=1, RoomNumber=made.RoomNo)
        channel.sendto(
            wire.frame(41, stranger.SerializePartialToString(), 1, datagram=True), ("127.0.0.1", made.DatagramPort)
        )
        channel.settimeout(0.3)
        self.assertRaises(socket.timeout, channel.recvfrom, 4096)
        channel.close()
        self.assertEqual(42, wire.parse_header(data[: wire.HEADER])[3])
        answer = game.RoomBindAns()
        answer.ParseFromString(data[wire.HEADER :])
        self.assertEqual(host.connection, answer.ConnectionNumber)

    def test_a_channel_stays_on_its_first_address_until_the_member_leaves(self):
        host = Player(self, "host")

        def bind(channel, room):
            request = game.RoomBindReq(ConnectionNumber=host.connection, LocalId=1, RoomNumber=room.RoomNo)
            channel.sendto(
                wire.frame(41, request.SerializePartialToString(), 0, datagram=True), ("127.0.0.1", room.DatagramPort)
            )
            try:
                return wire.parse_header(channel.recvfrom(4096)[0][: wire.HEADER])[3] == 42
            except socket.timeout:
                return False

        channels = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(3)]
        for channel in channels:
            channel.settimeout(0.5)
        first = host.enter(mode=0)
        self.assertEqual(
            [True, False],
            [bind(channels[0], first), bind(channels[1], first)],
            "a second address does not take the bound channel",
        )
        host.ask(49, game.LeaveRoomReq(ActorId=0))
        self.assertTrue(bind(channels[2], host.enter(mode=0)), "the next room binds anew")
        for channel in channels:
            channel.close()

    def test_entering_twice_or_before_the_login_is_refused(self):
        host = Player(self, "host")
        host.enter()
        self.assertEqual(2, host.enter().Result, "already in a room")
        stranger = base.Connection(self.game_port)
        refused = stranger.ask(29, game.RoomEnterReq(ConnectionNo=0, QuickEntry=False), 16, "RoomEnterAns")
        self.assertEqual(2, refused.Result)


if __name__ == "__main__":
    unittest.main()
