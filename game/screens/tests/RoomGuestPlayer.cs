using System;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.Screens.RoomPlayers;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.UIKit.Tests.RoomGuest
{
    // The guest of the room match test, run by the host's test in a host process of its own on an
    // installation of its own: it logs in at the login port in MORVASK_TEST_LOGIN_PORT, enters the
    // host's room quickly from the lobby, readies, plays along until the match starts, and tells
    // the host the wave the server spawns for it and the battle's result it is told.
    [TestFixture]
    public class RoomGuestPlayer
    {
        [Test]
        public void JoinsTheHostsRoomReadiesAndStartsWithIt()
        {
            GameDataManager data = GameDataManager.Instance ??
                                   (GameDataManager) new GameObject("Game Data").AddComponent(typeof(GameDataManager));
            data.PlaySuspended = false;
            GameState.AddCharacter(1, eRaceID.R_Ranger, "Bora");
            GameState.SelectCharacter(1);
            using (var guest =
                       new RoomMember(ushort.Parse(Environment.GetEnvironmentVariable("MORVASK_TEST_LOGIN_PORT"))))
            {
                guest.Lobby.OnEnterRoom();
                RoomMember.RunUntil(() => guest.Room != null, "the quick entry found the host's room");
                RoomScreen room = guest.Room;
                RoomMember.RunUntil(() => room.CountFirstTeam() == 1 && room.CountSecondTeam() == 1,
                                    "both players seated");
                Assert.IsFalse(room.IsHost(), "the guest does not host");
                Assert.AreEqual("Bora", guest.Seam.Name, "the guest's character takes its room name");
                RoomMember.RunUntil(() => guest.Panels.StartAnswers.Count == 1, "the match started");
                Assert.IsTrue(guest.Panels.StartAnswers[0]);
                Assert.AreEqual(1, GameState.GetStatBlock().RoomGameStartCount, "the guest counts the match too");
                RoomMember.RunUntil(() => guest.Seam.Spawned.Count == 3, "the server's wave");
                Console.WriteLine("guest's wave: " + string.Join(",", guest.Seam.Spawned));
                RoomMember.RunUntil(() => guest.Battle.Results.Count == 1, "the battle's result");
                Assert.AreEqual(Kind135.Value0, guest.Battle.Results[0].Outcome,
                                "the host's kills won it for the first team, not the guest's");
            }
        }
    }
}
