using NUnit.Framework;
using VarurIzorov;
using VarurIzorovInternal;

namespace Ziruz.Testing.ScriptData
{
    // Preferences, system information, the absent profiler and layer masks, in the running player.
    [TestFixture]
    public class DeviceTests
    {
        // Keys of these tests only, removed again, since the store is the user's own.
        const string kPrefix = "ScriptDataTests.";

        [TearDown]
        public void RemoveTheKeys()
        {
            foreach (string key in new[] { "int", "float", "string", "absent" })
                PlayerPrefs.DeleteKey(kPrefix + key);
            PlayerPrefs.Save();
        }

        [Test]
        public void PreferencesAnswerOnlyForTheKindStored()
        {
            PlayerPrefs.SetInt(kPrefix + "int", -12);
            PlayerPrefs.SetFloat(kPrefix + "float", 2.5f);
            PlayerPrefs.SetString(kPrefix + "string", "Grüße");
            var cases = new[] {
                new { key = "int", asInt = -12, asFloat = 7f, asString = "none" },
                new { key = "float", asInt = 7, asFloat = 2.5f, asString = "none" },
                new { key = "string", asInt = 7, asFloat = 7f, asString = "Grüße" },
                new { key = "absent", asInt = 7, asFloat = 7f, asString = "none" },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.asInt, PlayerPrefs.GetInt(kPrefix + c.key, 7), c.key + " as an integer");
                Assert.AreEqual(c.asFloat, PlayerPrefs.GetFloat(kPrefix + c.key, 7f), c.key + " as a float");
                Assert.AreEqual(c.asString, PlayerPrefs.GetString(kPrefix + c.key, "none"), c.key + " as a string");
                Assert.AreEqual(c.key != "absent", PlayerPrefs.HasKey(kPrefix + c.key), c.key);
            }
            Assert.AreEqual(0, PlayerPrefs.GetInt(kPrefix + "absent"));
            Assert.AreEqual(0f, PlayerPrefs.GetFloat(kPrefix + "absent"));
            Assert.AreEqual("", PlayerPrefs.GetString(kPrefix + "absent"), "the empty string, not null");

            PlayerPrefs.Save();
            PlayerPrefs.DeleteKey(kPrefix + "int");
            Assert.IsFalse(PlayerPrefs.HasKey(kPrefix + "int"));
            Assert.AreEqual(2.5f, PlayerPrefs.GetFloat(kPrefix + "float"), "the other keys stay");
        }

        [Test]
        public void SystemInformationDescribesTheDevice()
        {
            Assert.Greater(SystemInfo.processorCount, 0);
            Assert.Greater(SystemInfo.systemMemorySize, 0);
            Assert.AreEqual(DeviceType.Handheld, SystemInfo.deviceType);
            Assert.AreEqual(-1, SystemInfo.graphicsPixelFillrate);
            Assert.IsTrue(SystemInfo.supportsAccelerometer && SystemInfo.supportsLocationService &&
                          SystemInfo.supportsVibration);
            Assert.IsNotEmpty(SystemInfo.operatingSystem);
            Assert.AreEqual(32, SystemInfo.deviceUniqueIdentifier.Length);
            Assert.AreEqual(SystemInfo.deviceModel, SystemInfo.deviceModel, "kept between calls");
            foreach (int format in new[] { -1, 11, 1000 })
                Assert.IsFalse(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)format), "format " + format);
            if (!SystemInfo.supportsRenderTextures)
                Assert.AreEqual(0, SystemInfo.supportedRenderTargetCount);
        }

        [Test]
        public void TheProfilerIsAbsent()
        {
            PlayerProbe.TakeLog();
            Profiler.enabled = true;
            Profiler.logFile = "profile.log";
            Assert.IsFalse(Profiler.supported || Profiler.enabled || Profiler.enableBinaryLog);
            Assert.IsNull(Profiler.logFile);
            Profiler.BeginSample("sample");
            Profiler.EndSample();
            Assert.AreEqual(0, Profiler.usedHeapSize);
            Assert.AreEqual(0, Profiler.GetRuntimeMemorySize(null));
            string[] log = PlayerProbe.TakeLog();
            Assert.AreEqual(
                2, System.Array.FindAll(log, e => e.Contains("Profiler is not supported in this build")).Length);
            var exception = Assert.Throws<ZiruzException>(() => Reproduction.CaptureScreenshot());
            Assert.AreEqual("This method only works with internal development builds.", exception.Message);
        }

        [Test]
        public void LayerMasksConvertWithoutChecks()
        {
            foreach (int value in new[] { -1, 0, 1 << 31, 0x55 })
                Assert.AreEqual(value, (int)(LayerMask)value);
            Assert.AreEqual("Default", LayerMask.LayerToName(0));
            for (int layer = 0; layer < 8; ++layer)
            {
                string name = LayerMask.LayerToName(layer);
                if (name != "")
                    Assert.AreEqual(layer, LayerMask.NameToLayer(name), name);
            }
            Assert.AreEqual(-1, LayerMask.NameToLayer("no such layer"));
        }

        [Test]
        public void MoviesThatCannotPlayAreReportedAndLeaveThePlayerRunning()
        {
            var heard = new System.Collections.Generic.List<string>();
            Application.LogCallback handler = (condition, stackTrace, type) => heard.Add(condition);
            var cases = new[] {
                new { play = (System.Action)(() => Assert.IsTrue(Handheld.PlayFullScreenMovie("no-such-movie.ogv"))),
                      message = "The movie no-such-movie.ogv could not be played: there is no such file" },
                new { play = (System.Action)(() => iPhoneUtils.PlayMovie("/no-such-movie.ogv", Color.red)),
                      message = "The movie /no-such-movie.ogv could not be played: there is no such file" },
                new {
                    play = (System.Action)(() => iPhoneUtils.PlayMovieURL("http://example.com/a.ogv", Color.red,
                                                                          iPhoneMovieControlMode.CancelOnTouch)),
                    message =
                        "The movie http://example.com/a.ogv could not be played: only files and this machine's own http addresses can be played"
                },
            };
            try
            {
                Application.RegisterLogCallback(handler);
                foreach (var c in cases)
                {
                    heard.Clear();
                    c.play();
                    // Heard only when the movie before it finished: a call while one plays does nothing.
                    Assert.Contains(c.message, heard);
                }
                heard.Clear();
                Handheld.PlayFullScreenMovie("");
                Assert.IsEmpty(heard, "an empty path does nothing");
            }
            finally
            {
                Application.RegisterLogCallback(null);
                PlayerProbe.RecordLog();
            }
            bool deep = Handheld.use32BitDisplayBuffer;
            Handheld.use32BitDisplayBuffer = !deep;
            Assert.AreEqual(!deep, Handheld.use32BitDisplayBuffer);
            Handheld.use32BitDisplayBuffer = deep;
        }

        [Test]
        public void TheOlderDeviceClassesAnswerAsTheNewerOnes()
        {
            Assert.AreEqual(SystemInfo.deviceName, iPhoneSettings.name);
            Assert.AreEqual(SystemInfo.deviceModel, iPhoneSettings.model);
            Assert.AreEqual(SystemInfo.deviceUniqueIdentifier, iPhoneSettings.uniqueIdentifier);
            Assert.AreEqual(SystemInfo.operatingSystem, iPhoneSettings.systemName + " " + iPhoneSettings.systemVersion);
            Assert.AreEqual(iPhone.generation, iPhoneSettings.generation);
            Assert.AreEqual((int)Application.internetReachability, (int)iPhoneSettings.internetReachability);
            Assert.AreEqual((int)Screen.orientation, (int)iPhoneSettings.screenOrientation);
            Assert.AreEqual(Screen.orientation == ScreenOrientation.Portrait, iPhoneSettings.verticalOrientation);
            Assert.AreEqual((int)Input.location.status, (int)iPhoneSettings.locationServiceStatus);
            Assert.AreEqual(Input.location.isEnabledByUser, iPhoneSettings.locationServiceEnabledByUser);
            Assert.AreEqual((int)Input.deviceOrientation, (int)iPhoneInput.orientation);
            Assert.AreEqual(Input.acceleration, iPhoneInput.acceleration);

            Assert.IsNotNull(iPhoneInput.touches, "no finger down is an empty array");
            Assert.AreEqual(0, iPhoneInput.touches.Length);
            Assert.AreEqual(Input.accelerationEventCount, iPhoneInput.accelerationEvents.Length);
            Assert.AreEqual("Index out of bounds.",
                            Assert.Throws<ZiruzException>(() => iPhoneInput.GetTouch(0)).Message);
            Assert.AreEqual("Index out of bounds.",
                            Assert.Throws<ZiruzException>(() => iPhoneInput.GetAccelerationEvent(-1)).Message);

            bool multiTouch = iPhoneInput.multiTouchEnabled;
            iPhoneInput.multiTouchEnabled = !multiTouch;
            Assert.AreEqual(!multiTouch, Input.multiTouchEnabled, "one switch under both names");
            iPhoneInput.multiTouchEnabled = multiTouch;
            bool darken = iPhoneSettings.screenCanDarken;
            iPhoneSettings.screenCanDarken = !darken;
            Assert.AreEqual(!darken, iPhoneSettings.screenCanDarken);
            iPhoneSettings.screenCanDarken = darken;
        }
    }
}
