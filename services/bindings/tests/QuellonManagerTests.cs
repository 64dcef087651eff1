using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tests.Bindings
{
    // The manager and the two listeners of "QuelloniOSListener" on the running player, over the
    // host's stand-ins of the natives; the shell's messages arrive as engine messages.
    [TestFixture]
    public class QuellonManagerTests
    {
        sealed class Sound : IQuellonSound
        {
            public readonly List<string> calls;
            public Sound(List<string> calls) { this.calls = calls; }
            public void MuteAll() { calls.Add("mute"); }
            public void LoadSoundOptions() { calls.Add("restore"); }
        }

        sealed class Controller : IQuellonPlayerController
        {
            public readonly List<string> calls;
            public Controller(List<string> calls) { this.calls = calls; }
            public void PauseStep() { calls.Add("pause step"); }
        }

        GameObject services;
        GameObject listener;
        QuellonManager manager;
        List<string> calls;
        string dataHome;

        [SetUp]
        public void MakeTheServicesObjects()
        {
            dataHome = Path.Combine(Path.GetTempPath(), "morvask-quellon-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(dataHome);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", dataHome);
            // The terms view's flag lives for the process; each test is a run of its own.
            typeof(QuellonEventListener)
                .GetField("termsShown", BindingFlags.NonPublic | BindingFlags.Static)
                .SetValue(null, false);
            calls = new List<string>();
            QuellonManager.sound = new Sound(calls);
            QuellonManager.findLocalController = null;
            services = new GameObject("Resident");
            manager = services.AddComponent<QuellonManager>();
            listener = new GameObject("QuelloniOSListener");
            listener.AddComponent<QuellonEventListener>();
            listener.AddComponent<QuellonCallbackReceiver>();
            QuellonProbe.Reset();
        }

        [TearDown]
        public void RemoveThem()
        {
            Application.CancelQuit();
            QuellonManager.sound = null;
            QuellonManager.findLocalController = null;
            foreach (GameObject made in new[] { services, listener, GameObject.Find("GameData") })
                if (made)
                    VarurIzorov.Object.DestroyImmediate(made);
            Directory.Delete(dataHome, true);
        }

        static void Send(string message, object argument)
        {
            GameObject.Find("QuelloniOSListener").SendMessage(message, argument);
        }

        public static readonly object[] kTermsCases = {
            new object[] { new[] { "OnProfilePass" }, true },
            new object[] { new[] { "OnProfileAccept" }, true },
            new object[] { new[] { "OnProfileShow" }, false },
            new object[] { new[] { "OnProfileShow", "OnProfilePass" }, false },
            new object[] { new[] { "OnProfileShow", "OnProfilePass", "OnProfileAccept" }, true },
        };

        [TestCaseSource("kTermsCases")]
        public void OnlyAPassWithoutTheViewOrAnAcceptanceEndsTheTerms(string[] messages, bool done)
        {
            Assert.AreSame(manager, QuellonManager.Instance);
            Assert.IsFalse(manager.IsTermsDone());
            foreach (string message in messages)
                Send(message, "");
            Assert.AreEqual(done, manager.IsTermsDone());
        }

        [Test]
        public void ClosingTheFirstFullBannerShowsTheThirdUntilItIsHidden()
        {
            Send("FullBanner1_Close", "");
            manager.ShowBanner3(false);
            manager.ShowBanner3(false);
            manager.ShowFullBanner1(false);
            manager.ShowFullBanner2(false);
            manager.ShowFullBanner1(true);
            manager.ShowFullBanner2(true);
            CollectionAssert.AreEqual(
                new[] {
                    "_loadBannerID(\"2152\")",
                    "_showBannerID(\"2152\")",
                    "_freeBannerID(\"2152\")",
                    "_loadBannerID(\"2150\")",
                    "_showBannerID(\"2150\")",
                    "_loadBannerID(\"2151\")",
                    "_showBannerID(\"2151\")",
                },
                QuellonProbe.TakeCalls());
        }

        [Test]
        public void ServicesStartOnceNamingTheGameAndPushesAreScheduledNeverInThePast()
        {
            manager.StartServices();
            manager.StartServices();
            manager.RegisterLocalPush(7, 1234567890123L, "\ud478\uc2dc", null, -5);
            manager.RegisterLocalPush(8, 0, "later", null, 600);
            CollectionAssert.AreEqual(
                new[] {
                    "_SetGameName(\"Morvask\",null)",
                    "_sendProfileData(0)",
                    "_sendCPIConnect()",
                    "_registerLocalPush(\"\ud478\uc2dc\",0,\"7\")",
                    "_registerLocalPush(\"later\",600,\"8\")",
                },
                QuellonProbe.TakeCalls());
        }

        [Test]
        public void ASecondServicesObjectGoesAndTheFirstManagerStays()
        {
            GameObject again = new GameObject("Resident again");
            again.AddComponent<QuellonManager>();
            PlayerProbe.RunFrames(1, 0.02f);
            Assert.AreSame(manager, QuellonManager.Instance);
            Assert.IsFalse(again, "the second object is destroyed");
            Assert.IsTrue(services, "the first object stays");
        }

        [Test]
        public void IdentifiersFallBackToThePlaceholderOrTheEmptyText()
        {
            Assert.AreEqual(1, QuellonManager.kPlaceholder.Length);
            Assert.AreEqual(QuellonManager.kPlaceholder, manager.GetUUID());
            QuellonProbe.SetText("_getUUID", "device-1");
            Assert.AreEqual("device-1", manager.GetUUID());
            foreach (Func<string> extra in new Func<string>[] { manager.GetExtraId1, manager.GetExtraId2,
                                                                manager.GetExtraId3 })
                Assert.AreEqual(QuellonManager.kPlaceholder, extra());

            QuellonProbe.SetText("_getLiveID", "player-9");
            Assert.AreEqual("", manager.GetLiveId(), "not logged in");
            QuellonProbe.SetBool("_IsLogined", true);
            Assert.AreEqual("player-9", manager.GetLiveId());
            QuellonProbe.SetText("_getLiveID", null);
            Assert.AreEqual("", manager.GetLiveId());
            QuellonProbe.SetText("_getCurrentLanguage", "ko-KR");
            Assert.AreEqual("ko-KR", manager.GetLanguage());
        }

        public static readonly object[] kLoginCases = {
            new object[] { "LOGIN_SUCCESS", QuellonManager.LoginCode.LoggedIn },
            new object[] { "LOGOUT", QuellonManager.LoginCode.LoggedOut },
            new object[] { "LOGIN_CANCEL", QuellonManager.LoginCode.Cancelled },
            new object[] { "LOGIN_FAIL", QuellonManager.LoginCode.Failed },
            new object[] { "NETWORK_ERROR", QuellonManager.LoginCode.NetworkError },
            new object[] { "login_success", QuellonManager.LoginCode.Failed },
            new object[] { "", QuellonManager.LoginCode.Failed },
        };

        [TestCaseSource("kLoginCases")]
        public void LoginResultsReachTheCallbackAsCodes(string result, QuellonManager.LoginCode expected)
        {
            Send("OnLoginResult", result);
            var heard = new List<QuellonManager.LoginCode>();
            manager.RequestLogin(heard.Add);
            Assert.Contains("_requestLogin()", QuellonProbe.TakeCalls());
            Send("OnLoginResult", result);
            CollectionAssert.AreEqual(new[] { expected }, heard);
        }

        [Test]
        public void APauseSavesAndPausesThePlayerOnlyWhilePlayRuns()
        {
            var data = new GameObject("GameData").AddComponent<GameDataManager>();
            QuellonManager.findLocalController = () => new Controller(calls);
            data.PlaySuspended = false;
            services.SendMessage("OnApplicationPause", true);
            services.SendMessage("OnApplicationPause", true);
            Assert.AreEqual(new[] { "pause step", "mute", "pause step", "mute" }, calls.ToArray());

            calls.Clear();
            data.PlaySuspended = true;
            Send("OnPauseRequest", "");
            QuellonManager.findLocalController = () => null;
            data.PlaySuspended = false;
            GameState.MarkDirty();
            Send("OnPauseRequest", "");
            Assert.IsFalse(GameState.IsDirty(), "a pause outside a battle saves too");
            services.SendMessage("OnApplicationPause", false);
            Send("OnResumeRequest", "");
            Assert.AreEqual(new[] { "mute", "mute", "restore", "restore" }, calls.ToArray());
        }

        [Test]
        public void TheExitMessageMutesTheGameAndQuits()
        {
            Send("GoExitQuellon", "");
            Assert.AreEqual(new[] { "mute" }, calls.ToArray());
        }

        [Test]
        public void HandlersWithoutAManagerDoNothing()
        {
            VarurIzorov.Object.DestroyImmediate(services);
            typeof(QuellonManager)
                .GetField("instance", BindingFlags.NonPublic | BindingFlags.Static)
                .SetValue(null, null);
            foreach (string message in new[] { "OnProfileAccept", "FullBanner1_Close", "OnLoginResult",
                                               "OnPauseRequest", "OnResumeRequest" })
                Assert.DoesNotThrow(() => Send(message, ""), message);
            CollectionAssert.IsEmpty(QuellonProbe.TakeCalls());
            CollectionAssert.IsEmpty(calls);
        }
    }
}
