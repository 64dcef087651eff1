using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Security.Cryptography;
using System.Text;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;

namespace Morvask.Tests.Bindings
{
    // Every native of the scripts' binding, called through its wrapper in the host that links the
    // player's natives over the real publisher services, against loopback servers: each call's
    // answer, or what it did to the device, the services' views or their servers.
    [TestFixture]
    public class QuellonServicesTests
    {
        readonly string folder = Path.Combine(Path.GetTempPath(), "quellon-services-" + Guid.NewGuid().ToString("N"));
        readonly List<Process> servers = new List<Process>();
        string site;

        // A loopback server of PublisherTestServers.py on its own folder; its port.
        int Serve(string subfolder, params string[] arguments)
        {
            string served = Path.Combine(folder, subfolder);
            Directory.CreateDirectory(served);
            var start = new ProcessStartInfo(
                "/usr/bin/python3",
                string.Join(" ",
                            new[] { "\"" + Environment.GetEnvironmentVariable("ZIRUZ_PUBLISHER_TEST_SERVERS") + "\"" }
                                .Concat(arguments.Select(a => "\"" + (a == "{folder}" ? served : a) + "\""))
                                .ToArray())) {
                UseShellExecute = false,
                RedirectStandardInput = true,
                RedirectStandardOutput = true,
            };
            Process server = Process.Start(start);
            servers.Add(server);
            return int.Parse(server.StandardOutput.ReadLine());
        }

        string Requests
        {
            get {
                return Path.Combine(folder, "http", "requests.log");
            }
        }

        static string Command(string program, string arguments)
        {
            var start =
                new ProcessStartInfo(program, arguments) { UseShellExecute = false, RedirectStandardOutput = true };
            using (Process process = Process.Start(start))
            {
                string output = process.StandardOutput.ReadToEnd().Trim();
                process.WaitForExit();
                return output;
            }
        }

        // Runs the services until the condition holds, for at most ten seconds.
        static bool RunUntil(Func<bool> done)
        {
            var clock = Stopwatch.StartNew();
            while (!done() && clock.Elapsed.TotalSeconds < 10)
                PublisherServicesProbe.Run(0.05);
            return done();
        }

        string[] RequestLines() { return File.Exists(Requests) ? File.ReadAllLines(Requests) : new string[0]; }

        [TestFixtureSetUp]
        public void StartTheServicesOnLoopbackServers()
        {
            // A new installation each run: the services keep what they sent and received with the
            // player's preferences.
            PlayerPrefs.DeleteAll();
            Directory.CreateDirectory(folder);
            int http = Serve("http", "http", "{folder}");
            site = "http://127.0.0.1:" + http;
            File.WriteAllText(Path.Combine(folder, "http", "init.json"), "{\"IS_UPDATE\": 0, \"LAST_UPDATE\": \"5\"}");
            File.WriteAllText(
                Path.Combine(folder, "http", "data.json"),
                "{\"BANNER_ADDR_ID\": [\"2150\"], \"2150\": {\"AUTO_ROLLING\": 0, \"REDISPLAY_RATE\": 0, " +
                    "\"BANNER_TYPE\": \"1\", \"LAST_UPDATE\": 5, \"BANNERS\": [{\"BANNER_ID\": \"801\", " +
                    "\"PUSH_RESPONSE_CD\": \"0\", \"LOG_URL\": \"" + site + "\", \"URL\": \"" + site + "/news\", " +
                    "\"PRIORITY\": \"1\", \"DISPLAY_VOLUME\": \"9\"}]}}");
            // The profile server takes the 334-byte packet and answers 6 bytes.
            int profile = Serve("profile", "tcp", "{folder}", "334", "6");
            var addresses = new Dictionary<string, string> {
                { "BannerInit", site + "/banner/init" }, { "BannerData", site + "/banner/data" },
                { "Tracking", site + "/cpi?param=" },    { "Portal", site },
                { "StoreHost", site + "/store" },        { "AwcProfileLive", "127.0.0.1:" + profile },
            };
            foreach (KeyValuePair<string, string> server in addresses)
                Assert.IsTrue(PublisherServicesProbe.UseServer(server.Key, server.Value), server.Key);
            Assert.IsFalse(PublisherServicesProbe.UseServer("Nowhere", site), "no such server");
            PublisherServicesProbe.Launch();
        }

        [TestFixtureTearDown]
        public void StopTheServers()
        {
            foreach (Process server in servers)
            {
                server.StandardInput.Close();
                server.WaitForExit(10000);
            }
            Directory.Delete(folder, true);
        }

        [Test]
        public void TheGettersAnswerWhatTheDeviceAndTheServicesHold()
        {
            // LANGUAGE is "ja_JP.UTF-8:ko_KR" for this test: the first preferred language, whole.
            Assert.AreEqual("ja-JP", QuellonBinding.getCurrentLanguage());
            Assert.AreEqual(Command("uname", "-r"), QuellonBinding.getOsVersion());
            Assert.AreEqual(Command("uname", "-m"), QuellonBinding.getPhoneModel());
            string uuid = QuellonBinding.getUUID();
            Assert.IsTrue(Guid.TryParse(uuid, out Guid _), uuid);
            Assert.AreEqual(uuid, QuellonBinding.getUUID(), "the keychain keeps the device's identifier");
            Assert.AreNotEqual(SystemInfo.deviceUniqueIdentifier, uuid, "the services' own, not the engine's");
            // A new installation has never logged in to the portal.
            Assert.IsFalse(QuellonBinding.IsLogined());
            Assert.IsNull(QuellonBinding.getLiveID());
            Assert.IsNull(QuellonBinding.getlivePassword());
        }

        [Test]
        public void LocalPushesAreScheduledAndCancelledByTheirIdentifiers()
        {
            const string stamina = "\uc2a4\ud0dc\ubbf8\ub098\uac00 \ucc28\uc62c\ub790\uc2b5\ub2c8\ub2e4",
                         tower = "\u5854\u304c\u958b\u304d\u307e\u3057\u305f";
            QuellonBinding.deleteAllLocalPush();
            QuellonBinding.registerLocalPush(stamina, 3600, "stamina");
            QuellonBinding.registerLocalPush(tower, 7200, "tower");
            LocalNotification[] scheduled = NotificationServices.scheduledLocalNotifications;
            CollectionAssert.AreEquivalent(new[] { stamina, tower }, scheduled.Select(n => n.alertBody));
            DateTime first = scheduled.First(n => n.alertBody == stamina).fireDate;
            Assert.AreEqual(3600, (scheduled.First(n => n.alertBody == tower).fireDate - first).TotalSeconds, 2,
                            "each after its own delay");
            QuellonBinding.deleteLocalPush("stamina");
            CollectionAssert.AreEqual(new[] { tower },
                                      NotificationServices.scheduledLocalNotifications.Select(n => n.alertBody));
            QuellonBinding.deleteAllLocalPush();
            CollectionAssert.IsEmpty(NotificationServices.scheduledLocalNotifications);
        }

        [Test]
        public void NotificationsAreRegisteredForAndTheBadgeCleared()
        {
            PublisherServicesProbe.TakeRegistration();
            QuellonBinding.registerNotification();
            Assert.IsTrue(PublisherServicesProbe.TakeRegistration(), "the registration was asked for");
            Assert.AreEqual(RemoteNotificationType.Alert | RemoteNotificationType.Badge | RemoteNotificationType.Sound,
                            NotificationServices.enabledRemoteNotificationTypes);
            PublisherServicesProbe.SetBadgeNumber(5);
            QuellonBinding.resetNotification();
            Assert.AreEqual(0, PublisherServicesProbe.GetBadgeNumber());
        }

        [Test]
        public void TheReviewPageOpensOnTheStoreHost()
        {
            using (var opener = new DesktopOpener())
            {
                QuellonBinding.openReview();
                List<string> opened = opener.Opened(1);
                Assert.AreEqual(1, opened.Count);
                StringAssert.StartsWith(site + "/store/", opened[0]);
                StringAssert.EndsWith("&id=987654321", opened[0]);
            }
        }

        [Test]
        public void TheBannerSlotsComeFromTheBannerServer()
        {
            QuellonBinding.createNewsBanner();
            QuellonBinding.addBannerAddressID("2150", 1, -1);
            Assert.IsFalse(QuellonBinding.existBannerID("2150"), "nothing before the server's data");
            QuellonBinding.initBannerConnet();
            Assert.IsTrue(RunUntil(() => QuellonBinding.existBannerID("2150")), "the server's banner for the slot");
            Assert.IsFalse(QuellonBinding.existBannerID("2151"), "a slot never added");
            string init = RequestLines().First(line => line.Contains("/banner/init"));
            StringAssert.Contains("LIB_VERSION=" + QuellonBinding.getVersion(), init,
                                  "the services' version goes with them");
            QuellonBinding.showBannerID("2150");
            Assert.AreEqual("", PublisherServicesProbe.BannerPage(), "a slot not loaded does not show");
            QuellonBinding.loadBannerID("2150");
            QuellonBinding.showBannerID("2150");
            Assert.AreEqual(site + "/news", PublisherServicesProbe.BannerPage(), "the shown web slot's page");
            QuellonBinding.freeBannerID("2150");
            Assert.AreEqual("", PublisherServicesProbe.BannerPage(), "the freed slot is no longer the one loaded");
            Assert.IsTrue(QuellonBinding.existBannerID("2150"), "its banner stays for the next load");
        }

        [Test]
        public void TrackingConnectsWithTheGamesKeyAndCountsThePlayTime()
        {
            QuellonBinding.sendCPIConnect();
            Assert.IsTrue(RunUntil(() => RequestLines().Any(line => line.Contains("/cpi?param="))));
            string packageKey;
            using (MD5 md5 = MD5.Create()) packageKey = string.Concat(
                md5.ComputeHash(Encoding.UTF8.GetBytes("com.quellon.vekra.free")).Select(b => b.ToString("x2")));
            StringAssert.Contains(packageKey,
                                  RequestLines().First(line => line.Contains("/cpi?param=")).ToLowerInvariant());
            QuellonBinding.CPIResume();
            System.Threading.Thread.Sleep(50);
            QuellonBinding.CPISuspend();
            Assert.GreaterOrEqual(double.Parse(PlayerPrefs.GetString("Qncpi_Item1", "0"),
                                               System.Globalization.CultureInfo.InvariantCulture),
                                  40.0, "the milliseconds played between the two");
        }

        [Test]
        public void TheProfileGoesToTheProfileServer()
        {
            string packet = Path.Combine(folder, "profile", "packet-0.bin");
            QuellonBinding.sendProfileData(QuellonBinding.QNCHostType.AWC);
            Assert.IsTrue(RunUntil(() => File.Exists(packet)), "the profile server took the packet");
            Assert.AreEqual(334, new FileInfo(packet).Length);
        }

        [Test]
        public void ThePortalsButtonAndDialogShowAsAsked()
        {
            PublisherServicesProbe.RecordPages();
            QuellonBinding.showLive(true);
            Assert.IsTrue(PublisherServicesProbe.IsPortalButtonShown());
            QuellonBinding.InitQuellonLive(10, 20, "ignored");
            Assert.IsTrue(PublisherServicesProbe.IsPortalButtonShown(), "the shell's portal stays as it was");
            QuellonBinding.showLive(false);
            Assert.IsFalse(PublisherServicesProbe.IsPortalButtonShown());
            Assert.IsFalse(QuellonBinding.isDlg());
            QuellonBinding.goQuellonLive();
            Assert.IsTrue(QuellonBinding.isDlg(), "the portal's login dialog for a new player");
            Assert.IsFalse(QuellonBinding.isLiveDlg(), "not the full portal");
            string[] loads = PublisherServicesProbe.TakePageLoads();
            Assert.AreEqual(1, loads.Length);
            StringAssert.StartsWith("GET " + site + "/login?", loads[0]);
            QuellonBinding.requestLogin();
            Assert.IsTrue(QuellonBinding.isDlg());
            loads = PublisherServicesProbe.TakePageLoads();
            Assert.AreEqual(1, loads.Length);
            StringAssert.StartsWith("GET " + site + "/login?log=1&", loads[0]);
        }

        [Test]
        public void TheDebugHooksLeaveTheOverlayAlone()
        {
            QuellonBinding.dbt_show();
            Assert.IsFalse(PublisherServicesProbe.IsDebugViewShown(), "the overlay is not wired to the hooks");
            PublisherServicesProbe.ShowDebugView();
            QuellonBinding.dbt_hide();
            Assert.IsTrue(PublisherServicesProbe.IsDebugViewShown(), "nor hidden by them");
            PublisherServicesProbe.HideDebugView();
        }

        // Run alone in a host of its own by the test below.
        [Test, Explicit]
        public void ExitingTheGame()
        {
            QuellonBinding.exitGame();
            Assert.Fail("the process still runs");
        }

        [Test]
        public void ExitingTheGameEndsTheProcessAtOnceWithStatusZero()
        {
            string host = Command("readlink", "/proc/" + Process.GetCurrentProcess().Id + "/exe");
            var start =
                new ProcessStartInfo(host, "\"" + typeof(QuellonServicesTests).Assembly.Location +
                                               "\" -run:Morvask.Tests.Bindings.QuellonServicesTests.ExitingTheGame") {
                    UseShellExecute = false,
                    RedirectStandardOutput = true,
                    RedirectStandardError = true,
                };
            using (Process child = Process.Start(start))
            {
                string output = child.StandardOutput.ReadToEnd() + child.StandardError.ReadToEnd();
                child.WaitForExit();
                StringAssert.Contains("the test run ended before it finished (exit status 0)", output);
                StringAssert.DoesNotContain("the process still runs", output);
            }
        }

        [Test]
        public void NamingTheGameOffersTheReportALastCrashLeft()
        {
            string report = PublisherServicesProbe.CrashReportPath();
            Directory.CreateDirectory(Path.GetDirectoryName(report));
            File.WriteAllText(report, "Signal: SIGSEGV\n");
            QuellonBinding.SetGameName("Morvask", "bugs@morvask.example");
            Assert.IsNotNull(PublisherServicesProbe.GetAlert(), "the question to mail the report");
            Assert.IsTrue(PublisherServicesProbe.AnswerAlert(0));
            Assert.IsFalse(File.Exists(report), "the report goes either way");
        }
    }
}
