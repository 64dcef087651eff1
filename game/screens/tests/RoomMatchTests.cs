using System;
using System.Diagnostics;
using System.IO;
using System.Text;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.Screens.RoomPlayers;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // Two players on one game server: this host opens a room from the lobby, a guest in a second
    // host process enters it quickly, both ready, and the host's countdown starts the match for
    // both, each through its own network manager and room screen; the match is the server's
    // battle, whose wave both see and whose result both are told once the host's hits fell it.
    [TestFixture]
    public class RoomMatchTests : RootFixture
    {
        Process m_Guest;
        readonly StringBuilder m_GuestOutput = new StringBuilder();
        string m_GuestHome;

        [TearDown]
        public void StopTheGuest()
        {
            if (m_Guest != null && !m_Guest.HasExited)
                m_Guest.Kill();
            if (m_GuestHome != null && Directory.Exists(m_GuestHome))
                Directory.Delete(m_GuestHome, true);
            GameState.DeleteCharacter(1);
        }

        void StartGuest(ushort loginPort)
        {
            string folder = Path.GetDirectoryName(typeof(RoomMatchTests).Assembly.Location);
            m_GuestHome = Path.Combine(Path.GetTempPath(), "morvask-guest-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_GuestHome);
            var start = new ProcessStartInfo(Process.GetCurrentProcess().MainModule.FileName,
                                             "\"" + Path.Combine(folder, "RoomGuestPlayer.dll") + "\"");
            start.UseShellExecute = false;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = true;
            start.EnvironmentVariables["MORVASK_TEST_LOGIN_PORT"] = loginPort.ToString();
            start.EnvironmentVariables["XDG_DATA_HOME"] = m_GuestHome;
            m_Guest = Process.Start(start);
            m_Guest.OutputDataReceived += (sender, line) =>
            { lock (m_GuestOutput) m_GuestOutput.AppendLine(line.Data); };
            m_Guest.ErrorDataReceived += (sender, line) =>
            { lock (m_GuestOutput) m_GuestOutput.AppendLine(line.Data); };
            m_Guest.BeginOutputReadLine();
            m_Guest.BeginErrorReadLine();
        }

        string GuestOutput
        {
            get {
                lock (m_GuestOutput) return "guest:\n" + m_GuestOutput;
            }
        }

        [Test]
        public void AHostOpensARoomAGuestEntersBothReadyAndTheCountdownStartsTheMatch()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            using (var server = new GameServerProcess()) using (var host = new RoomMember(server.LoginPort))
            {
                host.Lobby.OnEnterRoom();
                RoomMember.RunUntil(() => UnityObjectsShown() != null,
                                    "no room to enter quickly: the lobby offers a new one");
                ModalDialogController question = UnityObjectsShown();
                Keep(question.gameObject);
                Assert.AreEqual(GameState.GetText("lobby_ask_new_room"), question.messageText.Text,
                                "it offers a new room, not a battle to join");
                question.OnFirstButton();
                RoomMember.RunUntil(() => host.Room != null, "the new room's panel");
                RoomScreen room = host.Room;
                Assert.IsTrue(room.IsHost());
                Assert.AreEqual("Arin", host.Seam.Name);

                StartGuest(server.LoginPort);
                RoomMember.RunUntil(() => room.CountSecondTeam() == 1 || m_Guest.HasExited,
                                    "the guest sits on the second team");
                Assert.IsFalse(m_Guest.HasExited, GuestOutput);
                uint guestId = room.secondTeamSeats[0].player.Actor.Field3;
                RoomMember.RunUntil(() => host.Panels.ShowsReady(guestId), "the guest's ready mark");
                Assert.AreEqual(0, room.startButton.CurrentState, "both teams seated: the host may start");

                room.OnStartButton();
                RoomMember.RunUntil(() => host.Panels.StartAnswers.Count == 1,
                                    "the server's start after the countdown");
                Assert.IsTrue(host.Panels.StartAnswers[0]);
                Assert.AreEqual(1, GameState.GetStatBlock().RoomGameStartCount);

                RoomMember.RunUntil(() => host.Seam.Spawned.Count == 3, "the server's wave");
                // The host walks into the wave and strikes it until it falls: the server holds the
                // host where it could have run to, so its blows land once the wave is within its
                // reach there; two blows of the server's strength fell any monster of the wave.
                Assert.IsTrue(host.Net.SendMove(Vector3.zero, new Vector3(0f, 0f, 10f), host.Seam.Id));
                RoomMember.RunUntil(
                    () =>
                    {
                        foreach (uint mob in host.Seam.Spawned)
                            host.Net.SendHit(host.Seam.Id, Vector3.zero, new NetManager.HitTargetArgs { ActorId = mob },
                                             0, 0, 0);
                        return host.Battle.Results.Count == 1;
                    },
                    "the battle's result");
                Assert.AreEqual(Kind135.Value0, host.Battle.Results[0].Outcome,
                                "the host's kills win it for its team, the first");
                // Without a stage the server's monsters are actors nowhere, as the network manager says
                // of each order and hit answer naming them, and the stage trigger it fires is in none.
                foreach (string error in UIKitPlayer.TakeErrors())
                    Assert.IsTrue(error.Contains(": no actor 8") ||
                                      error.Contains("Stage trigger Arena Spawn outside a stage"),
                                  error);
                Assert.IsTrue(m_Guest.WaitForExit(60000), GuestOutput);
                Assert.AreEqual(0, m_Guest.ExitCode, GuestOutput);
                StringAssert.Contains("Tests run: 1, Errors: 0, Failures: 0", GuestOutput, "the guest played its side");
                StringAssert.Contains("guest's wave: " + string.Join(",", host.Seam.Spawned), GuestOutput,
                                      "the same wave on both");
            }
        }

        static ModalDialogController UnityObjectsShown()
        {
            foreach (ModalDialogController dialog in VarurIzorov.Object.FindObjectsOfType(
                         typeof(ModalDialogController)))
                if (dialog.IsShown)
                    return dialog;
            return null;
        }
    }
}
