using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.ScriptData
{
    // Scriptable objects made by class, by name, with new, and copied.
    [TestFixture]
    public class ScriptableObjectTests
    {
        [Test]
        public void CreateInstanceMakesAnEngineObjectAndEnablesIt()
        {
            var settings = ScriptableObject.CreateInstance<Settings>();
            Assert.IsTrue(settings != null);
            Assert.AreNotEqual(0, settings.GetInstanceID());
            Assert.AreEqual(3, settings.level, "its constructor ran");
            Assert.AreEqual(1, settings.enableCount);
            settings.SetDirty();

            settings.level = 9;
            settings.names.Add("second");
            var copy = (Settings)Object.Instantiate(settings);
            Assert.AreNotSame(settings, copy);
            Assert.AreEqual(9, copy.level, "a copy carries the stored fields");
            CollectionAssert.AreEqual(new[] { "first", "second" }, copy.names);
            Object.DestroyImmediate(copy);
            Object.DestroyImmediate(settings);
        }

        [Test]
        public void CreateInstanceByNameExplainsWhatItCannotMake()
        {
            PlayerProbe.TakeLog();
            var cases = new[] {
                new { name = "NoSuchScript",
                      message =
                          "Instance of NoSuchScript couldn't be created because there is no script with that name." },
                new {
                    name = "Carrier",
                    message =
                        "Instance of Carrier couldn't be created. The the script class needs to derive from ScriptableObject."
                },
            };
            foreach (var c in cases)
            {
                Assert.IsNull(ScriptableObject.CreateInstance(c.name), c.name);
                Assert.IsTrue(ScriptDataPlayer.Logged(PlayerProbe.TakeLog(), c.message), c.name);
            }
            Assert.IsNull(ScriptableObject.CreateInstance(typeof(Carrier)), "a behaviour is no scriptable object");
        }

        [Test]
        public void NewWarnsAndStillBindsAnEngineObject()
        {
            PlayerProbe.TakeLog();
            var settings = new Settings();
            Assert.IsTrue(ScriptDataPlayer.Logged(
                PlayerProbe.TakeLog(),
                "Ziruz.Testing.ScriptData.Settings must be instantiated using the ScriptableObject.CreateInstance method instead of new Settings."));
            Assert.IsTrue(settings != null, "bound to an engine object");
            Assert.AreEqual(3, settings.level);
            Object.DestroyImmediate(settings);
            Assert.IsTrue(settings == null);
        }
    }
}
