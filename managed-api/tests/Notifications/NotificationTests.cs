using System;
using System.Collections;
using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // Notifications as scripts see them, over the real scheduler in a user folder of the test's own
    // and the player's timer run by hand on a set clock.
    [TestFixture]
    public class NotificationTests
    {
        string home;

        [SetUp]
        public void StartWithAnEmptySchedule()
        {
            home = Path.Combine(Path.GetTempPath(), "ziruz-notifications-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            NotificationProbe.SetClock(0);
            NotificationServices.CancelAllLocalNotifications();
            NotificationServices.ClearLocalNotifications();
            NotificationServices.ClearRemoteNotifications();
            NotificationServices.UnregisterForRemoteNotifications();
        }

        [TearDown]
        public void RemoveTheUserFolder() { Directory.Delete(home, true); }

        static DateTime Utc(int year, int month, int day, int hour, int minute)
        {
            return new DateTime(year, month, day, hour, minute, 0, DateTimeKind.Utc);
        }

        [Test]
        public void FireDatesCountSecondsFromTheReferenceDateAndKeepTheirInstant()
        {
            var notification = new LocalNotification();
            notification.fireDate = Utc(2001, 1, 2, 0, 0);
            NotificationServices.ScheduleLocalNotification(notification);
            NotificationProbe.SetClock(86399.9);
            NotificationProbe.RunTimer();
            Assert.AreEqual(0, NotificationServices.localNotificationCount, "due at 86400 seconds");
            NotificationProbe.SetClock(86400);
            NotificationProbe.RunTimer();
            Assert.AreEqual(1, NotificationServices.localNotificationCount);

            DateTime read = notification.fireDate;
            Assert.AreEqual(Utc(2001, 1, 2, 0, 0), read);
            Assert.AreEqual(DateTimeKind.Utc, read.Kind);
            notification.fireDate = read;
            Assert.AreEqual(Utc(2001, 1, 2, 0, 0), notification.fireDate, "written back, it keeps its instant");
            notification.fireDate = Utc(2026, 7, 1, 12, 0).ToLocalTime();
            Assert.AreEqual(Utc(2026, 7, 1, 12, 0), notification.fireDate,
                            "a local time is taken in the device's zone");
        }

        [Test]
        public void PropertiesReadBackAsTheSystemKeepsThem()
        {
            var n = new LocalNotification();
            Assert.IsNull(n.alertBody);
            Assert.IsNull(n.alertAction);
            Assert.IsNull(n.alertLaunchImage);
            Assert.IsNull(n.soundName);
            Assert.IsNull(n.timeZone);
            Assert.IsTrue(n.hasAction);
            Assert.AreEqual(CalendarIdentifier.GregorianCalendar, n.repeatCalendar);
            n.alertBody = "Come back";
            n.alertBody = null;
            Assert.IsNull(n.alertBody, "null clears the text");
            n.soundName = LocalNotification.defaultSoundName;
            Assert.AreEqual("UILocalNotificationDefaultSoundName", n.soundName);
            n.timeZone = "Europe/Berlin";
            Assert.AreEqual("Europe/Berlin", n.timeZone);
            n.timeZone = "Mars/Olympus_Mons";
            Assert.IsNull(n.timeZone, "a zone the system does not know leaves none");
            n.repeatCalendar = CalendarIdentifier.HebrewCalendar;
            n.repeatCalendar = (CalendarIdentifier)11;
            Assert.AreEqual(CalendarIdentifier.HebrewCalendar, n.repeatCalendar,
                            "a number past the calendars changes nothing");
            n.repeatInterval = CalendarUnit.Week;
            n.applicationIconBadgeNumber = 4;
            n.hasAction = false;
            Assert.AreEqual(CalendarUnit.Week, n.repeatInterval);
            Assert.AreEqual(4, n.applicationIconBadgeNumber);
            Assert.IsFalse(n.hasAction);
        }

        [Test]
        public void UserInfoCrossesAsTheDeviceCarriesIt()
        {
            var n = new LocalNotification();
            Assert.AreEqual(0, n.userInfo.Count, "none reads as an empty table");
            var inner = new Hashtable { { "deep", "yes" } };
            var when = Utc(2026, 12, 17, 21, 0);
            n.userInfo = new Hashtable {
                { "text", "h\u00e9" },
                { "int", 7 },
                { "long", 1L << 40 },
                { "float", 0.5f },
                { "double", 0.1 },
                { "bool", true },
                { "date", when },
                { "bytes", new byte[] { 0, 255 } },
                { "byteList", new ArrayList { (byte)3 } },
                { "empty", new ArrayList() },
                { "list", new object[] { "a", 2, null } },
                { "inner", inner },
                { "skipped", null },
            };
            IDictionary info = n.userInfo;
            Assert.AreEqual(12, info.Count, "a null value is skipped");
            Assert.AreEqual("h\u00e9", info["text"]);
            Assert.AreEqual(7, info["int"]);
            Assert.AreEqual(1L << 40, info["long"]);
            Assert.AreEqual(0.5f, info["float"]);
            Assert.AreEqual(0.1, info["double"]);
            Assert.AreEqual(true, info["bool"]);
            Assert.AreEqual(when.Ticks, ((DateTime)info["date"]).Ticks, "ticks from the reference date");
            CollectionAssert.AreEqual(new ArrayList { (byte)0, (byte)255 }, (ArrayList)info["bytes"],
                                      "data reads as a list of bytes");
            CollectionAssert.AreEqual(new ArrayList { (byte)3 }, (ArrayList)info["byteList"]);
            Assert.AreEqual(0, ((ArrayList)info["empty"]).Count);
            CollectionAssert.AreEqual(new ArrayList { "a", 2 }, (ArrayList)info["list"]);
            Assert.AreEqual("yes", ((Hashtable)info["inner"])["deep"]);
            Assert.AreNotSame(info, n.userInfo, "read anew each time");
        }

        [Test]
        public void ValuesTheDeviceCannotCarryAreRefused()
        {
            var n = new LocalNotification();
            n.userInfo = new Hashtable { { "kept", 1 } };
            var cyclic = new Hashtable();
            cyclic["self"] = cyclic;
            var cyclicList = new ArrayList();
            cyclicList.Add(cyclicList);
            var deep = new Hashtable();
            var cursor = deep;
            for (int i = 1; i < 64; ++i)
            {
                var next = new Hashtable();
                cursor["next"] = next;
                cursor = next;
            }
            n.userInfo = deep;
            Assert.IsNotNull(n.userInfo, "64 levels are carried");
            cursor["next"] = new Hashtable();
            var refused = new IDictionary[] {
                new Hashtable { { 1, "not a string key" } },
                new Hashtable { { "object", new object() } },
                new Hashtable { { "char", 'c' } },
                new Hashtable { { "bytes", new ArrayList { (byte)1, 2 } } },
                cyclic,
                new Hashtable { { "list", cyclicList } },
                deep,
            };
            n.userInfo = new Hashtable { { "kept", 1 } };
            foreach (IDictionary value in refused)
            {
                var e = Assert.Throws<ZiruzException>(() => n.userInfo = value);
                Assert.AreEqual("Invalid key/value type.", e.Message);
                Assert.AreEqual(1, n.userInfo["kept"], "the user info is left as it was");
            }
        }

        [Test]
        public void ScheduledNotificationsArriveOnTheTimerAndOutliveTheProcess()
        {
            var n = new LocalNotification();
            n.alertBody = "Your energy is full";
            n.userInfo = new Hashtable { { "stage", 3 } };
            n.fireDate = Utc(2026, 12, 17, 22, 0);
            NotificationServices.ScheduleLocalNotification(n);
            n.alertBody = "changed after scheduling";
            Assert.AreEqual(1, NotificationServices.scheduledLocalNotifications.Length);
            Assert.AreEqual("Your energy is full", NotificationServices.scheduledLocalNotifications[0].alertBody);

            double due = (Utc(2026, 12, 17, 22, 0) - Utc(2001, 1, 1, 0, 0)).TotalSeconds;
            NotificationProbe.SetClock(due); // a restart: the schedule is read from its file
            Assert.AreEqual(1, NotificationServices.scheduledLocalNotifications.Length);
            NotificationProbe.RunTimer();
            Assert.AreEqual(1, NotificationServices.localNotificationCount);
            Assert.AreEqual(0, NotificationServices.scheduledLocalNotifications.Length);
            LocalNotification received = NotificationServices.localNotifications[0];
            Assert.AreEqual("Your energy is full", received.alertBody);
            Assert.AreEqual(3, received.userInfo["stage"]);
            foreach (int index in new[] { -1, 1 })
                Assert.AreEqual(
                    "Index out of bounds.",
                    Assert.Throws<ZiruzException>(() => NotificationServices.GetLocalNotification(index)).Message);
            NotificationServices.ClearLocalNotifications();
            Assert.AreEqual(0, NotificationServices.localNotifications.Length);
            Assert.AreEqual("Your energy is full", received.alertBody, "a notification handed out keeps its copy");

            NotificationServices.PresentLocalNotificationNow(n);
            NotificationProbe.RunTimer();
            Assert.AreEqual("changed after scheduling", NotificationServices.GetLocalNotification(0).alertBody);
            Assert.Throws<NullReferenceException>(() => NotificationServices.ScheduleLocalNotification(null));
        }

        [Test]
        public void ADailyRepeatKeepsItsWallClockTimeInItsZone()
        {
            var n = new LocalNotification();
            n.timeZone = "Europe/Berlin";
            n.repeatInterval = CalendarUnit.Day;
            n.fireDate = Utc(2026, 3, 28, 8, 0); // 09:00 in Berlin, the day before summer time
            NotificationServices.ScheduleLocalNotification(n);
            NotificationProbe.SetClock(796377600.0);
            NotificationProbe.RunTimer();
            Assert.AreEqual(1, NotificationServices.localNotificationCount);
            LocalNotification[] scheduled = NotificationServices.scheduledLocalNotifications;
            Assert.AreEqual(1, scheduled.Length);
            Assert.AreEqual(Utc(2026, 3, 29, 7, 0), scheduled[0].fireDate, "09:00 in summer time");
            NotificationServices.CancelLocalNotification(scheduled[0]);
            Assert.AreEqual(0, NotificationServices.scheduledLocalNotifications.Length);
        }

        [Test]
        public void RemoteNotificationsComeFromTheirPayloads()
        {
            string payload = Path.Combine(home, "payload.json");
            File.WriteAllText(
                payload,
                "{\"aps\": {\"alert\": {\"body\": \"Raid!\", \"show-view\": false}, \"badge\": 2, \"sound\": \"horn.caf\"}, \"raid\": [1, 2.5, true]}");
            Assert.IsTrue(NotificationProbe.ReceiveLaunchPayload(payload));
            File.WriteAllText(payload, "{\"aps\": {\"alert\": \"Plain\"}}");
            Assert.IsTrue(NotificationProbe.ReceiveLaunchPayload(payload));
            File.WriteAllText(payload, "{\"aps\": {}, \"x\": null}");
            Assert.IsTrue(NotificationProbe.ReceiveLaunchPayload(payload));
            Assert.AreEqual(3, NotificationServices.remoteNotificationCount);

            RemoteNotification first = NotificationServices.GetRemoteNotification(0);
            Assert.AreEqual("Raid!", first.alertBody);
            Assert.IsFalse(first.hasAction);
            Assert.AreEqual(2, first.applicationIconBadgeNumber);
            Assert.AreEqual("horn.caf", first.soundName);
            CollectionAssert.AreEqual(new ArrayList { 1, 2.5, true }, (ArrayList)first.userInfo["raid"]);
            RemoteNotification plain = NotificationServices.remoteNotifications[1];
            Assert.AreEqual("Plain", plain.alertBody);
            Assert.IsTrue(plain.hasAction);
            Assert.AreEqual("", plain.soundName);
            Assert.AreEqual(0, plain.userInfo.Count, "only aps: an empty table");
            var e = Assert.Throws<ZiruzException>(
                () =>
                { var ignored = NotificationServices.GetRemoteNotification(2).userInfo; });
            Assert.AreEqual("Invalid key/value type.", e.Message, "JSON's null is no value scripts can read");

            RemoteNotification again = NotificationServices.GetRemoteNotification(0);
            NotificationServices.ClearRemoteNotifications();
            Assert.AreEqual(0, NotificationServices.remoteNotificationCount);
            Assert.AreEqual("Raid!", again.alertBody, "handed-out copies outlive the list");
            Assert.AreEqual("Raid!", first.alertBody);
        }

        [Test]
        public void RegistrationIsAnsweredWithTheInstallationsTokenOnTheNextFrame()
        {
            NotificationProbe.ReportDeviceToken("\u0001\u0002");
            CollectionAssert.AreEqual(new byte[] { 1, 2 }, NotificationServices.deviceToken);
            RemoteNotificationType asked = RemoteNotificationType.Alert | RemoteNotificationType.Badge;
            NotificationServices.RegisterForRemoteNotificationTypes(asked);
            Assert.IsNull(NotificationServices.deviceToken);
            Assert.IsNull(NotificationServices.registrationError, "nothing until the system answers");
            NotificationProbe.RunTimer();
            byte[] token = NotificationServices.deviceToken;
            Assert.IsNotNull(token);
            Assert.AreEqual(32, token.Length);
            Assert.IsNull(NotificationServices.registrationError);
            Assert.AreEqual(asked, NotificationServices.enabledRemoteNotificationTypes);
            NotificationServices.RegisterForRemoteNotificationTypes(asked);
            NotificationProbe.RunTimer();
            CollectionAssert.AreEqual(token, NotificationServices.deviceToken, "the same token each time");
        }
    }
}
