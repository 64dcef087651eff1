using System;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tests.Bindings
{
    // The bindings against the host's stand-ins of the natives, which record each call as its
    // arguments arrived and answer what the test set.
    [TestFixture]
    public class QuellonBindingTests
    {
        static readonly string[] kNatives = {
            "_getCurrentLanguage",
            "_getOsVersion",
            "_getPhoneModel",
            "_getVersion",
            "_sendProfileData",
            "_sendCPIConnect",
            "_CPIResume",
            "_CPISuspend",
            "_getUUID",
            "_registerNotification",
            "_registerLocalPush",
            "_deleteLocalPush",
            "_deleteAllLocalPush",
            "_resetNotification",
            "_SetGameName",
            "_openReview",
            "_createNewsBanner",
            "_addBannerAddressID",
            "_initBannerConnet",
            "_loadBannerID",
            "_showBannerID",
            "_freeBannerID",
            "_existBannerID",
            "_InitQuellonLive",
            "_showLive",
            "_goQuellonLive",
            "_IsLogined",
            "_requestLogin",
            "_isDlg",
            "_isLiveDlg",
            "_getLiveID",
            "_getlivePassword",
            "_exitGame",
            "_dbt_show",
            "_dbt_hide",
        };

        [SetUp]
        public void ForgetTheNatives() { QuellonProbe.Reset(); }

        [Test]
        public void ThisPlayerIsTheDevice() { Assert.AreEqual(RuntimePlatform.IPhonePlayer, Application.platform); }

        [Test]
        public void EveryNativeResolvesInTheProgram()
        {
            MethodInfo[] natives =
                typeof(QuellonBinding)
                    .GetMethods(BindingFlags.NonPublic | BindingFlags.Static)
                    .Where(method => method.GetCustomAttributes(typeof(DllImportAttribute), false).Length > 0)
                    .ToArray();
            CollectionAssert.AreEquivalent(kNatives, natives.Select(method => method.Name));
            foreach (MethodInfo native in natives)
            {
                DllImportAttribute import =
                    (DllImportAttribute)native.GetCustomAttributes(typeof(DllImportAttribute), false)[0];
                Assert.AreEqual("__Internal", import.Value, native.Name);
                Assert.DoesNotThrow(() => Marshal.Prelink(native), native.Name);
                Assert.IsNotNull(typeof(QuellonBinding).GetMethod(native.Name.Substring(1)),
                                 "the wrapper of " + native.Name);
            }
        }

        public static readonly object[] kTextGetters = {
            new object[] { "_getCurrentLanguage", (Func<string>)QuellonBinding.getCurrentLanguage },
            new object[] { "_getOsVersion", (Func<string>)QuellonBinding.getOsVersion },
            new object[] { "_getPhoneModel", (Func<string>)QuellonBinding.getPhoneModel },
            new object[] { "_getVersion", (Func<string>)QuellonBinding.getVersion },
            new object[] { "_getUUID", (Func<string>)QuellonBinding.getUUID },
            new object[] { "_getLiveID", (Func<string>)QuellonBinding.getLiveID },
            new object[] { "_getlivePassword", (Func<string>)QuellonBinding.getlivePassword },
        };

        [TestCaseSource("kTextGetters")]
        public void TextResultsArriveWhole(string native, Func<string> wrapper)
        {
            Assert.IsNull(wrapper(), "no answer is null");
            foreach (string text in new[] { "", "ko-KR", "\ud55c\uad6d\uc5b4 \u65e5\u672c\u8a9e caf\u00e9 \U0001f600" })
            {
                QuellonProbe.SetText(native, text);
                Assert.AreEqual(text, wrapper());
            }
            QuellonProbe.SetText(native, null);
            Assert.IsNull(wrapper());
            Assert.AreEqual(5, QuellonProbe.TakeCalls().Count(call => call == native + "()"));
        }

        public static readonly object[] kBoolGetters = {
            new object[] { "_existBannerID", (Func<bool>)(() => QuellonBinding.existBannerID("2150")) },
            new object[] { "_IsLogined", (Func<bool>)QuellonBinding.IsLogined },
            new object[] { "_isDlg", (Func<bool>)QuellonBinding.isDlg },
            new object[] { "_isLiveDlg", (Func<bool>)QuellonBinding.isLiveDlg },
        };

        [TestCaseSource("kBoolGetters")]
        public void BoolResultsAreOneByte(string native, Func<bool> wrapper)
        {
            Assert.IsFalse(wrapper(), "no answer is false");
            QuellonProbe.SetBool(native, true);
            Assert.IsTrue(wrapper());
            QuellonProbe.SetBool(native, false);
            Assert.IsFalse(wrapper());
        }

        public static readonly object[] kCalls = {
            new object[] { (Action)(() => QuellonBinding.sendProfileData(QuellonBinding.QNCHostType.AWC)),
                           "_sendProfileData(0)" },
            new object[] { (Action)(() => QuellonBinding.sendProfileData(QuellonBinding.QNCHostType.IDC)),
                           "_sendProfileData(1)" },
            new object[] { (Action)QuellonBinding.sendCPIConnect, "_sendCPIConnect()" },
            new object[] { (Action)QuellonBinding.CPIResume, "_CPIResume()" },
            new object[] { (Action)QuellonBinding.CPISuspend, "_CPISuspend()" },
            new object[] { (Action)QuellonBinding.registerNotification, "_registerNotification()" },
            new object[] { (Action)(() =>
                                        QuellonBinding.registerLocalPush("\ud478\uc2dc \u30e1\u30c3\u30bb\u30fc\u30b8",
                                                                         4000000000u, "7")),
                           "_registerLocalPush(\"\ud478\uc2dc \u30e1\u30c3\u30bb\u30fc\u30b8\",4000000000,\"7\")" },
            new object[] { (Action)(() => QuellonBinding.deleteLocalPush(null)), "_deleteLocalPush(null)" },
            new object[] { (Action)QuellonBinding.deleteAllLocalPush, "_deleteAllLocalPush()" },
            new object[] { (Action)QuellonBinding.resetNotification, "_resetNotification()" },
            new object[] { (Action)(() => QuellonBinding.SetGameName("Morvask", "bugs@example.com")),
                           "_SetGameName(\"Morvask\",\"bugs@example.com\")" },
            new object[] { (Action)QuellonBinding.openReview, "_openReview()" },
            new object[] { (Action)QuellonBinding.createNewsBanner, "_createNewsBanner()" },
            new object[] { (Action)(() => QuellonBinding.addBannerAddressID("2152", 2, -1)),
                           "_addBannerAddressID(\"2152\",2,-1)" },
            new object[] { (Action)QuellonBinding.initBannerConnet, "_initBannerConnet()" },
            new object[] { (Action)(() => QuellonBinding.loadBannerID("2150")), "_loadBannerID(\"2150\")" },
            new object[] { (Action)(() => QuellonBinding.showBannerID("2151")), "_showBannerID(\"2151\")" },
            new object[] { (Action)(() => QuellonBinding.freeBannerID("2152")), "_freeBannerID(\"2152\")" },
            new object[] { (Action)(() => QuellonBinding.InitQuellonLive(1.5f, -2f, "d\u00e9")),
                           "_InitQuellonLive(1.5,-2,\"d\u00e9\")" },
            new object[] { (Action)(() => QuellonBinding.showLive(true)), "_showLive(1)" },
            new object[] { (Action)(() => QuellonBinding.showLive(false)), "_showLive(0)" },
            new object[] { (Action)QuellonBinding.goQuellonLive, "_goQuellonLive()" },
            new object[] { (Action)QuellonBinding.requestLogin, "_requestLogin()" },
            new object[] { (Action)QuellonBinding.exitGame, "_exitGame()" },
            new object[] { (Action)QuellonBinding.dbt_show, "_dbt_show()" },
            new object[] { (Action)QuellonBinding.dbt_hide, "_dbt_hide()" },
        };

        [TestCaseSource("kCalls")]
        public void ArgumentsArriveUnchanged(Action call, string expected)
        {
            call();
            CollectionAssert.AreEqual(new[] { expected }, QuellonProbe.TakeCalls());
        }
    }
}
