using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // Named entries that record what the triggers ask of them, with the frame's time.
    public class RecordingEntries : MonoBehaviour, INamedEntries
    {
        public readonly List<string> calls = new List<string>();
        public readonly List<float> times = new List<float>();
        public readonly List<Color> colours = new List<Color>();

        void Record(string call)
        {
            calls.Add(call);
            times.Add(Time.time);
        }

        public void Spawn(string entryName, string text) { Record("show " + entryName + ": " + text); }

        public void Spawn(string entryName, string text, Color color)
        {
            Record("show " + entryName + ": " + text + " tinted");
            colours.Add(color);
        }

        public void Despawn(string entryName) { Record("hide " + entryName); }
    }

    // A button on a trigger's object that a test presses: it calls what hooked itself to it, as the
    // UI kit's button does when clicked (the kit's tests press that one through touches).
    public class PressedButton : MonoBehaviour, INotifyButton
    {
        public MonoBehaviour target;
        public string method = "";

        public void SetNotify(MonoBehaviour script, string name)
        {
            target = script;
            method = name;
        }

        public void Press()
        {
            if (target != null && method.Length > 0)
                target.Invoke(method, 0);
            PlayerProbe.RunFrames(1, 0.02f);
        }
    }

    // The effect behaviours that show and hide the scene's named entries: on a press of the button
    // on their object, at start, on a hit, and on a random timer.
    [TestFixture]
    public class EntryTriggerTests
    {
        readonly List<Object> m_Made = new List<Object>();
        RecordingEntries m_Entries;

        GameObject Make(string name, params System.Type[] components)
        {
            var made = new GameObject(name, components);
            m_Made.Add(made);
            return made;
        }

        [SetUp]
        public void MakeTheScene()
        {
            PlayerProbe.SetScreenSize(320, 240);
            Make("trigger camera", typeof(Camera));
            m_Entries = (RecordingEntries)Make("entries").AddComponent(typeof(RecordingEntries));
            PlayerProbe.TakeLog();
        }

        [TearDown]
        public void DestroyIt()
        {
            foreach (GameObject o in GameObject.FindObjectsOfType(typeof(GameObject)))
                if (o.name.EndsWith("(Clone)"))
                    Object.DestroyImmediate(o);
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
            PlayerProbe.RunFrames(1, 0.02f);
        }

        // A behaviour on an object carrying a button, woken with its fields set.
        T WithButton<T>(System.Action<T> configure)
            where T : MonoBehaviour
        {
            GameObject o = Make(typeof(T).Name);
            o.active = false;
            o.AddComponent(typeof(PressedButton));
            var behaviour = (T)o.AddComponent(typeof(T));
            configure(behaviour);
            o.active = true;
            PlayerProbe.RunFrames(1, 0.02f);
            return behaviour;
        }

        static void Press(MonoBehaviour trigger)
        {
            ((PressedButton)trigger.GetComponent(typeof(PressedButton))).Press();
        }

        [Test]
        public void TheTogglesButtonRestartsItsEntryWithItsTextAndTint()
        {
            ManagedEntryToggle toggle = WithButton<ManagedEntryToggle>(t =>
                                                                       {
                                                                           t.entryName = "Bell";
                                                                           t.text = "Ring";
                                                                           t.tint = new Color(0, 1, 0, 1);
                                                                       });
            var button = (PressedButton)toggle.GetComponent(typeof(PressedButton));
            Assert.AreSame(toggle, button.target, "hooked at wake-up");
            Assert.AreEqual(ManagedEntryToggle.ButtonMethod, button.method);
            CollectionAssert.IsEmpty(m_Entries.calls, "nothing before a press");
            Press(toggle);
            CollectionAssert.AreEqual(new[] { "hide Bell", "show Bell: Ring tinted" }, m_Entries.calls);
            Assert.AreEqual(new Color(0, 1, 0, 1), m_Entries.colours[0]);
        }

        [Test]
        public void TheStarterScriptsButtonShowsItsEntry()
        {
            ManagedEntryStarterScript starter = WithButton<ManagedEntryStarterScript>(s =>
                                                                                      {
                                                                                          s.entryName = "Bell";
                                                                                          s.text = "Ring";
                                                                                      });
            Press(starter);
            Press(starter);
            CollectionAssert.AreEqual(new[] { "show Bell: Ring", "show Bell: Ring" }, m_Entries.calls);
        }

        [Test]
        public void WithoutEntriesATriggerSaysSoAtStartAndItsButtonDoesNothing()
        {
            Object.DestroyImmediate(m_Entries.gameObject);
            PlayerProbe.TakeLog();
            ManagedEntryToggle toggle = WithButton<ManagedEntryToggle>(t => t.entryName = "Bell");
            ManagedEntryStarterScript starter = WithButton<ManagedEntryStarterScript>(s => s.entryName = "Bell");
            string[] log = PlayerProbe.TakeLog();
            Assert.IsTrue(System.Array.Exists(log, e => e.Contains(ManagedEntryToggle.NoManager)),
                          string.Join("; ", log));
            Assert.IsTrue(System.Array.Exists(log, e => e.Contains(ManagedEntryStarterScript.NoManager)));
            Press(toggle);
            Press(starter);
            Assert.IsFalse(System.Array.Exists(PlayerProbe.TakeLog(), e => e.StartsWith((int)LogType.Exception + "|")),
                           "a press reaches no missing manager");
        }

        [Test]
        public void ATriggerWhoseEntriesAreGoneDoesNothing()
        {
            ManagedEntryToggle toggle = WithButton<ManagedEntryToggle>(t => t.entryName = "Bell");
            RecordingEntries gone = m_Entries;
            Object.DestroyImmediate(gone.gameObject);
            Press(toggle);
            CollectionAssert.IsEmpty(gone.calls, "entries destroyed after the trigger found them");
            Assert.IsNotNull(toggle);
        }

        [Test]
        public void TheRelayShowsItsEntryAtStartAndOnRequest()
        {
            GameObject o = Make("relay");
            o.active = false;
            var relay = (ManagedEntryRelay)o.AddComponent(typeof(ManagedEntryRelay));
            relay.entryName = "Tide";
            relay.text = "High";
            o.active = true;
            PlayerProbe.RunFrames(1, 0.02f);
            relay.Hide();
            relay.Show();
            CollectionAssert.AreEqual(new[] { "show Tide: High", "hide Tide", "show Tide: High" }, m_Entries.calls);
        }

        [Test]
        public void AHitPlacesThePrefabOnTheContactAndReportsWhereInRed()
        {
            GameObject ground = Make("ground", typeof(BoxCollider));
            ground.transform.localScale = new Vector3(20, 1, 20);
            GameObject ball = Make("ball", typeof(SphereCollider), typeof(Rigidbody));
            ball.transform.position = new Vector3(1, 2, 0);
            GameObject prefab = Make("mark");
            var starter = (ManagedEntryStarter)ball.AddComponent(typeof(ManagedEntryStarter));
            starter.prefab = prefab;
            for (int frame = 0; frame < 100 && m_Entries.calls.Count == 0; ++frame)
                PlayerProbe.RunFrames(1, 0.02f);
            Assert.That(m_Entries.calls.Count, Is.GreaterThanOrEqualTo(2), "the ball hit the ground");
            Assert.AreEqual("show Impacts: Hit", m_Entries.calls[0]);
            GameObject mark = GameObject.Find("mark(Clone)");
            Assert.IsNotNull(mark, "the prefab placed");
            Assert.AreEqual(0.5f, mark.transform.position.y, 0.05f, "on the ground's top");
            Assert.AreEqual(1, mark.transform.position.x, 0.05f, "under the ball");
            Assert.That(Vector3.Dot(mark.transform.up, Vector3.up), Is.GreaterThan(0.99f), "standing on the normal");
            Assert.AreEqual("show Impacts: Hit at " + mark.transform.position + " tinted", m_Entries.calls[1]);
            Assert.AreEqual(new Color(1, 0, 0, 1), m_Entries.colours[0]);
        }

        RandomNameColourPicker Picker(System.Action<RandomNameColourPicker> configure)
        {
            GameObject o = Make("picker");
            o.active = false;
            var picker = (RandomNameColourPicker)o.AddComponent(typeof(RandomNameColourPicker));
            picker.entryName = "Crew";
            configure(picker);
            o.active = true;
            return picker;
        }

        [Test]
        public void ThePickerShowsItsOwnNameEveryOneToSixSeconds()
        {
            Picker(p =>
                   {});
            PlayerProbe.RunFrames(1500, 0.02f);
            Assert.AreEqual("show Crew: ", m_Entries.calls[0], "empty at start");
            Assert.That(m_Entries.calls.Count, Is.GreaterThan(6), "thirty seconds of cycles");
            for (int i = 1; i < m_Entries.calls.Count; ++i)
                Assert.AreEqual("show Crew: Crew", m_Entries.calls[i], "every flag off shows the entry's own name");
            for (int i = 2; i < m_Entries.times.Count; ++i)
                Assert.That(m_Entries.times[i] - m_Entries.times[i - 1], Is.InRange(1f - 0.03f, 6f + 0.03f));
        }

        [Test]
        public void EveryNameAndColourComesUpTheLastIncluded()
        {
            RandomNameColourPicker picker = Picker(p =>
                                                   {
                                                       p.useNames = p.useColour = p.startWithText = true;
                                                       p.minWait = p.maxWait = 0.02f;
                                                   });
            PlayerProbe.RunFrames(600, 0.02f);
            Assert.AreEqual("show Crew: " + RandomNameColourPicker.StartText, m_Entries.calls[0]);
            var names = new HashSet<string>();
            foreach (string call in m_Entries.calls.GetRange(1, m_Entries.calls.Count - 1))
                names.Add(call.Substring("show Crew: ".Length).Replace(" tinted", ""));
            CollectionAssert.AreEquivalent(picker.namesA, names);
            Assert.AreEqual(12, picker.namesA.Length);
            Assert.AreEqual(14, picker.namesB.Length);
            CollectionAssert.AreEquivalent(picker.colours, new HashSet<Color>(m_Entries.colours));
            Assert.AreEqual(new Color(0, 0, 1, 1), picker.colours[6]);

            m_Entries.calls.Clear();
            picker.useNamesB = true;
            PlayerProbe.RunFrames(600, 0.02f);
            var namesB = new HashSet<string>();
            foreach (string call in m_Entries.calls)
                namesB.Add(call.Substring("show Crew: ".Length).Replace(" tinted", ""));
            CollectionAssert.AreEquivalent(picker.namesB, namesB);
        }
    }
}
