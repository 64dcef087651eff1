using System;
using System.Diagnostics;
using System.IO;
using System.Net;
using System.Net.Sockets;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;

namespace Morvask.Screens.RootTests
{
    // The connect screen through the real network manager, against the game server and against a
    // login port that accepts and never answers.
    [TestFixture]
    public class ConnectScreenTests : RootFixture
    {
        NetManager m_Net;
        GameObject m_Waiting;

        [SetUp]
        public void MakeTheNetwork()
        {
            m_Net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
            m_Net.ReadServerList("1,server_asia,127.0.0.2\r\n2,server_america,127.0.0.1\r\n");
            GameState.SetSavedSelection(-1);
            m_Waiting = Keep(new GameObject("Waiting"));
        }

        [TearDown]
        public void Disconnect() { m_Net.Disconnect(); }

        ConnectScreen Screen(ushort port)
        {
            var gameObject = Keep(new GameObject("Connect"));
            gameObject.active = false;
            var screen = (ConnectScreen)gameObject.AddComponent(typeof(ConnectScreen));
            screen.waitingIndicator = m_Waiting.transform;
            screen.retryButton = Keep(new GameObject("Retry")).transform;
            screen.loginPort = port;
            gameObject.active = true;
            return screen;
        }

        void RunUntil(Func<bool> condition, float frameSeconds, string what)
        {
            var clock = Stopwatch.StartNew();
            while (!condition() && clock.Elapsed < TimeSpan.FromSeconds(60))
                PlayerProbe.RunFrames(1, frameSeconds);
            Assert.IsTrue(condition(), what);
        }

        static ModalDialogController Shown()
        {
            foreach (ModalDialogController dialog in VarurIzorov.Object.FindObjectsOfType(
                         typeof(ModalDialogController)))
                if (dialog.IsShown)
                    return dialog;
            return null;
        }

        [Test]
        public void ItLogsInEntersTheGameServerAndTheServerKeepsTheAccount()
        {
            using (var server = new GameServerProcess())
            {
                ConnectScreen screen = Screen(server.LoginPort);
                Assert.AreEqual("127.0.0.1", screen.server.Address, "without a selection the second server is chosen");
                Assert.AreEqual(1, GameState.GetSavedSelection());
                UIKitPlayer.Run(1);
                Assert.IsTrue(m_Waiting.active, "waiting while it connects");
                RunUntil(() => m_Net.Room.ConnectionNumber != 0, UIKitPlayer.kFrame, "entered the game server");
                UIKitPlayer.Run(1);
                Assert.AreEqual(ConnectScreen.ConnectState.Idle, screen.State);
                Assert.IsFalse(m_Waiting.active);
                Assert.AreNotEqual(0, m_Net.Room.AccountKey);
                StringAssert.Contains(GameState.GetUserKey(), server.State, "the server keeps the user's account");
                screen.OnRetryButton();
                Assert.AreEqual(ConnectScreen.ConnectState.ConnectingLogin, screen.State,
                                "a retry once idle connects again");
                screen.OnRetryButton();
                StringAssert.Contains("already under way", string.Join("\n", UIKitPlayer.TakeErrors().ToArray()),
                                      "a retry while connecting only logs");
            }
        }

        [Test]
        public void ALoginServerThatNeverAnswersTimesOutWithAMessageWhoseRetryStartsAgain()
        {
            var silent = new TcpListener(IPAddress.Loopback, 0);
            silent.Start();
            try
            {
                ConnectScreen screen = Screen((ushort)((IPEndPoint)silent.LocalEndpoint).Port);
                RunUntil(() => screen.State == ConnectScreen.ConnectState.LoggingIn, UIKitPlayer.kFrame,
                         "the login was sent");
                PlayerProbe.RunFrames(90, 0.3f);
                Assert.AreEqual(ConnectScreen.ConnectState.LoggingIn, screen.State, "still waiting at 27 s");
                PlayerProbe.RunFrames(15, 0.3f);
                Assert.AreEqual(ConnectScreen.ConnectState.Idle, screen.State, "given up after 30 s");
                Assert.IsFalse(m_Net.Client.IsConnected(), "and the connection dropped");
                Assert.IsFalse(m_Waiting.active);
                var dialog = (ModalDialogController)UnityObjects.FindShown();
                Assert.AreEqual(LanguageManager.MissingText("net_disconnected"), dialog.messageText.Text);
                Assert.AreEqual(LanguageManager.MissingText("disconnect_retry"), dialog.firstButton.Text);
                Keep(dialog.gameObject);
                dialog.OnFirstButton();
                Assert.AreEqual(ConnectScreen.ConnectState.ConnectingLogin, screen.State, "the retry connects again");
                Assert.IsTrue(m_Waiting.active);
            }
            finally
            {
                silent.Stop();
            }
        }

        // No server at the login port refuses the connect at once: the message shows then, not at
        // the time-out, and its retry connects again.
        [Test]
        public void ARefusedConnectSaysSoAtOnce()
        {
            var closed = new TcpListener(IPAddress.Loopback, 0);
            closed.Start();
            var port = (ushort)((IPEndPoint)closed.LocalEndpoint).Port;
            closed.Stop();
            ConnectScreen screen = Screen(port);
            float started = Time.time;
            RunUntil(() => Shown() != null, 0.01f, "the refused connect's message");
            Assert.Less(Time.time - started, ConnectScreen.TimeoutSeconds / 3, "at once, not at the time-out");
            Assert.AreEqual(ConnectScreen.ConnectState.Idle, screen.State, "given up");
            Assert.IsFalse(m_Waiting.active);
            ModalDialogController dialog = Shown();
            Keep(dialog.gameObject);
            Assert.AreEqual(LanguageManager.MissingText("net_disconnected"), dialog.messageText.Text);
            Assert.IsFalse(screen.retryButton.gameObject.active, "the panel's retry stands under no dialog that asks");
            dialog.OnFirstButton();
            Assert.AreEqual(ConnectScreen.ConnectState.ConnectingLogin, screen.State, "the retry connects again");
            RunUntil(() => Shown() != null, 0.01f, "the retry refused again");
            Keep(Shown().gameObject);
            foreach (string error in UIKitPlayer.TakeErrors())
                StringAssert.Contains("Login server connect failed", error,
                                      "a refusal of the login server is all it logs");
        }
    }

    static class UnityObjects
    {
        // The one message dialog on show.
        public static ModalDialogController FindShown()
        {
            foreach (ModalDialogController dialog in VarurIzorov.Object.FindObjectsOfType(
                         typeof(ModalDialogController)))
                if (dialog.IsShown)
                    return dialog;
            Assert.Fail("a dialog is on show");
            return null;
        }
    }
}
