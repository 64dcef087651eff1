"""The game server's rankings as the lobby and the tower ask for them on the game conversation:
pages of a board from a seeded state, the asker's own entry, the ended period's reward handed over
once, and the records of named entries."""
import datetime
import json
import os
import tempfile
import time
import unittest

import test_gameserver as base
import rankings
import store

USER = "0123456789abcdef0123456789abcdef"


def state(device="device-1"):
    online = {"%d+Player%02d+2+0" % (n + 10, n): 1000 - 10 * n for n in range(12)}
    online["1+Arin+2+0"] = 995
    records = {"1+Arin+2+0": (3 << 32) | (0xFFFFFFFF - 4), "11+Player01+2+0": 7 << 32 | 0xFFFFFFFF}
    return {
        "accounts": {},
        "next_connection": 1,
        "rankings": {"1": online, "2": records},
        "devices": {
            device: {
                "second_currency": 0,
                "third_currency": 0,
                "currency": 0,
                "characters": {},
                "acked_sequence": 0,
                "gifts": [],
                "next_gift": 1,
                "public_id": 1,
                "rank_rewards": {"1": {"Value1": 2, "Value2": 0, "Value3": 60}},
            }
        },
    }


class RankingTests(unittest.TestCase):
    start, stop, tearDown, account = (
        base.GameServerTests.start,
        base.GameServerTests.stop,
        base.GameServerTests.tearDown,
        base.RunningServer.account,
    )

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.state = os.path.join(self.folder, "server", "state.db")
        # Floors cleared at once, unless a test asks for the least time a floor takes.
        self.options = ["--least-floor-seconds", "0"]
        os.makedirs(os.path.dirname(self.state))
        # An older server's state file beside the store, which the first start reads in.
        with open(os.path.join(self.folder, "server", "state.json"), "w", encoding="utf-8") as target:
            json.dump(state(), target)
        self.start()

    def play(self, device="device-1"):
        login = base.Connection(self.login_port)
        answer = login.ask(68, base.game.LoginReq(LoginName=USER, Field3=device, DataVersion=1), 69, "LoginAns")
        login.close()
        connection = base.Connection(self.game_port)
        entered = connection.ask(
            70, base.game.ReloginReq(LoginName=USER, AccountKey=answer.AccountKey, DataVersion=1), 69, "LoginAns"
        )
        self.assertEqual(0, entered.Result)
        return connection

    def page(self, connection, first, last, flag=False, board=1):
        return connection.ask(
            75,
            base.game.RankRangeReq(
                Board=board,
                FirstRank=first,
                LastRank=last,
                CharValue=1,
                Name="Arin",
                CharacterKind=1,
                Flag=flag,
                Language=2,
            ),
            76,
            "RankRangeAns",
        )

    def test_pages_come_in_rank_order_with_the_askers_own_entry_and_the_total(self):
        connection = self.play()
        first = self.page(connection, 1, 5, flag=True)
        self.assertTrue(first.Success)
        self.assertEqual(13, first.Count)
        self.assertEqual(
            [(1, "Player00"), (2, "Arin"), (3, "Player01")], [(e.Rank, e.Name.split("+")[1]) for e in first.Entries[:3]]
        )
        self.assertTrue(first.HasOwn)
        self.assertEqual((2, 995, "1+Arin+2+0"), (first.Own.Rank, first.Own.Score, first.Own.Name))
        last = self.page(connection, 11, 15)
        self.assertEqual([11, 12, 13], [e.Rank for e in last.Entries], "a last page holds what is left")
        self.assertEqual([], list(self.page(connection, 20, 25).Entries), "past the end: no entries")
        self.assertEqual([], list(self.page(connection, 5, 4).Entries), "an empty range")

    def test_an_ended_periods_reward_comes_once_with_the_first_page(self):
        connection = self.play()
        self.assertFalse(self.page(connection, 1, 5).HasSummary, "only the first request of a visit carries it")
        first = self.page(connection, 1, 5, flag=True)
        self.assertTrue(first.HasSummary)
        self.assertEqual((2, 0, 60), (first.Summary.Value1, first.Summary.Value2, first.Summary.Value3))
        self.assertFalse(self.page(connection, 1, 5, flag=True).HasSummary, "handed over once")
        self.stop()
        self.start()
        self.assertFalse(self.page(self.play(), 1, 5, flag=True).HasSummary, "and not again after a restart")

    def record(self, connection, value, name="Arin"):
        connection.ask(
            77,
            base.game.ProfileReq(CharacterNumber=1, CharacterName=name, CharacterKind=1, Value=value, Language=2),
            78,
            "ProfileAns",
        )

    def tower(self, connection):
        return {(e.Name, e.Score) for e in self.page(connection, 1, 10, board=rankings.TOWER).Entries}

    def test_a_tower_floors_record_from_play_ranks_on_the_tower_board_at_its_best(self):
        connection = self.play()
        self.record(connection, 1052)
        self.assertEqual(set(), self.tower(connection), "no floor began where the server saw no tower entered")
        # Asked for the tower's page, as the tower screen does before each entry, the floors count.
        self.tower(connection)
        for score in (1052, 2049, 1030):
            self.record(connection, score)
        tower = self.page(connection, 1, 6, board=rankings.TOWER)
        self.assertEqual(
            [(1, "1+Arin+2+0", 2049)], [(e.Rank, e.Name, e.Score) for e in tower.Entries], "the better record kept"
        )
        self.assertTrue(tower.HasOwn)
        self.assertEqual((1, 2049), (tower.Own.Rank, tower.Own.Score))

    def test_the_tower_ranks_what_the_server_saw_and_bounds_what_one_device_adds(self):
        connection = self.play()
        self.tower(connection)
        for value in (2**32 - 1, 3049, 0, 1999):
            self.record(connection, value)
        # Floor 1 of the four records: its seconds left the server's count since the tower's page, at
        # most the floor's 120, not the claimed 999; a floor skipped or none is refused.
        ((name, score),) = self.tower(connection)
        self.assertEqual("1+Arin+2+0", name)
        self.assertTrue(1100 <= score <= 1120, score)
        with open(self.log_path, encoding="utf-8") as log:
            self.assertIn("tower record 4294967295 refused: floor 4294967 after floor 0", log.read())
        # A record under ever new names keeps the device's best three on the board.
        for floor in range(2, 40):
            self.record(connection, floor * 1000 + 50, name="N%d" % floor)
        self.assertEqual({("1+N%d+2+0" % floor, floor * 1000 + 50) for floor in (37, 38, 39)}, self.tower(connection))

    def test_a_floor_counts_only_once_the_least_time_a_floor_takes_has_passed(self):
        self.stop()
        self.options = ["--least-floor-seconds", "3"]
        self.start()
        connection = self.play()

        def burst(floors):
            """Every floor's record sent at once, with all its seconds left, then the answers read."""
            for floor in floors:
                connection.sock.sendall(
                    base.wire.frame(
                        77,
                        base.game.ProfileReq(
                            CharacterNumber=1,
                            CharacterName="Arin",
                            CharacterKind=1,
                            Value=floor * 1000 + 999,
                            Language=2,
                        ).SerializePartialToString(),
                        connection.sequence,
                    )
                )
                connection.sequence += 1
            for _ in floors:
                self.assertEqual(78, base.wire.read_packet(connection.sock)[0])

        # The tower's page starts the first floor's count; each page asked for starts it again.
        self.tower(connection)
        burst(range(1, 51))
        self.assertEqual(set(), self.tower(connection), "no floor is cleared the moment it starts")
        time.sleep(3.2)
        burst(range(1, 51))
        ((name, score),) = self.tower(connection)
        self.assertEqual("1+Arin+2+0", name)
        self.assertTrue(
            1000 <= score <= 1118, "floor 1 alone, its seconds left the server's, a second's slack given: %d" % score
        )
        time.sleep(3.2)
        self.record(connection, 2999)
        self.assertEqual(2, max(score // 1000 for _, score in self.tower(connection)), "the next floor in its time")
        with open(self.log_path, encoding="utf-8") as log:
            self.assertRegex(log.read(), r"tower record 1999 refused: \d+ ms after the floor could start")

    def test_a_stranger_has_no_own_entry_and_no_reward(self):
        answer = self.page(self.play(device="device-9"), 1, 5, flag=True)
        self.assertFalse(answer.HasOwn)
        self.assertFalse(answer.HasSummary)

    def test_the_period_s_end_rewards_each_ranked_device_and_empties_the_paying_boards(self):
        self.stop()
        records = store.Store(self.state)
        with records.transaction():
            records.row("meta", "period_end", lambda: 1)
            records.row("rankings", "0", dict).update({"1+Arin+2+0": 12, "10+Player00+2+0": 9})
            records.row("devices", "device-1").pop("rank_rewards")
        records.close()
        self.start()
        connection = self.play()
        # Arin stood second of 13 on the online ranking, first on the tower's.
        online = self.page(connection, 1, 5, flag=True)
        self.assertEqual(
            (True, (2, 0, 60)),
            (online.HasSummary, (online.Summary.Value1, online.Summary.Value2, online.Summary.Value3)),
        )
        self.assertEqual(0, online.Count, "the new period starts empty")
        tower = self.page(connection, 1, 5, flag=True, board=0)
        self.assertEqual((1, 100, 0), (tower.Summary.Value1, tower.Summary.Value2, tower.Summary.Value3))
        self.assertFalse(self.page(connection, 1, 5, flag=True).HasSummary, "handed over once")
        self.assertEqual(2, self.page(connection, 1, 5, board=2).Count, "the records board is no period's")
        listed = self.account(name="", key=USER).ask(
            36, base.game.ProductListReq(CharacterKind=1, Language=2), 37, "ProductListAns"
        )
        self.assertEqual(
            (60, 100),
            (listed.SecondCurrency, listed.ThirdCurrency),
            "the server's balances took the rewards the device pays as it shows them",
        )

    def test_a_server_started_with_the_period_ended_pays_at_the_first_page_as_the_reset_does(self):
        for ended in (False, True):
            with self.subTest(ended=ended):
                self.stop()
                records = store.Store(self.state)
                with records.transaction():
                    records.row("devices", "device-1").pop("rank_rewards", None)
                records.close()
                self.options = ["--period-ended"] if ended else []
                self.start()
                online = self.page(self.play(), 1, 5, flag=True)
                self.assertEqual(ended, online.HasSummary)
                self.assertEqual(0 if ended else 13, online.Count)
        self.assertEqual((2, 0, 60), (online.Summary.Value1, online.Summary.Value2, online.Summary.Value3))

    def test_the_tiers_pay_by_rank_and_share(self):
        cases = [
            (rankings.ONLINE_TIERS, 1, 5, 100),
            (rankings.ONLINE_TIERS, 10, 400, 30),
            (rankings.ONLINE_TIERS, 51, 400, 5),
            (rankings.ONLINE_TIERS, 51, 1000, 10),
            (rankings.ONLINE_TIERS, 121, 400, 2),
            (rankings.ONLINE_TIERS, 400, 400, 1),
            (rankings.TOWER_TIERS, 30, 40, 20),
            (rankings.TOWER_TIERS, 51, 200, 2),
            (rankings.TOWER_TIERS, 61, 200, 0),
        ]
        for tiers, rank, count, amount in cases:
            with self.subTest(rank=rank, count=count):
                self.assertEqual(amount, rankings.reward(tiers, rank, count))

    def test_records_are_the_entries_of_the_names_asked_for(self):
        connection = self.play()
        answer = connection.ask(
            81,
            base.game.RankListReq(
                Queries=[
                    base.game.RankQuery(RankKind=2, Name="1+Arin+2+0"),
                    base.game.RankQuery(RankKind=2, Name="12+Player02+2+0"),
                    base.game.RankQuery(RankKind=2, Name="11+Player01+2+0"),
                ]
            ),
            82,
            "RankListAns",
        )
        self.assertEqual(
            ["1+Arin+2+0", "11+Player01+2+0"], [e.Name for e in answer.Entries], "a name without a record is left out"
        )
        self.assertTrue(all(e.PackedScore for e in answer.Entries))
        self.assertEqual((3 << 32) | (0xFFFFFFFF - 4), answer.Entries[0].Score)

    def test_the_period_ends_on_monday_at_midnight(self):
        utc = datetime.timezone.utc
        self.assertEqual(90000, rankings.seconds_to_reset(datetime.datetime(2026, 12, 26, 23, 0, tzinfo=utc)))
        self.assertEqual(7 * 24 * 3600, rankings.seconds_to_reset(datetime.datetime(2026, 12, 28, 0, 0, tzinfo=utc)))
        self.assertEqual(1, rankings.seconds_to_reset(datetime.datetime(2026, 12, 27, 23, 59, 59, tzinfo=utc)))


if __name__ == "__main__":
    unittest.main()
