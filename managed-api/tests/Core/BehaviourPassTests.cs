using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Core
{
    // One member of the update passes: it names each per-frame callback and coroutine step it hears
    // in the journal, then does what its test set for that callback, once.
    public class PassMember : MonoBehaviour
    {
        public static readonly Dictionary<string, PassMember> Named = new Dictionary<string, PassMember>();
        public static readonly Dictionary<string, Action> Acts = new Dictionary<string, Action>();

        void Awake() { Named[name] = this; }

        void Hear(string what)
        {
            string entry = name + " " + what;
            Journal.Entries.Add(entry);
            Action act;
            if (Acts.TryGetValue(entry, out act))
            {
                Acts.Remove(entry);
                act();
            }
        }

        void Start() { Hear("Start"); }
        void FixedUpdate() { Hear("FixedUpdate"); }
        void Update() { Hear("Update"); }
        void LateUpdate() { Hear("LateUpdate"); }

        public IEnumerator Ticks()
        {
            while (true)
            {
                Journal.Entries.Add(name + " tick");
                yield return null;
            }
        }

        // Heard at each step, so an act runs inside the coroutine pass; it waits the seconds given,
        // or for the next frame when they are none.
        public IEnumerator HeardTicks(float seconds)
        {
            var wait = new WaitForSeconds(seconds);
            while (true)
            {
                Hear("heard tick");
                yield return seconds > 0 ? wait : null;
            }
        }
    }

    // Hand-written enumerators that yield null, a WaitForSeconds of no seconds and a WaitForFixedUpdate,
    // then end, naming each step in the journal: one whose Current only returns a field, and one
    // that works Current out.
    public class FieldEnumerator : IEnumerator
    {
        readonly string m_Name;
        int m_Step;
        object m_Current;

        public FieldEnumerator(string name) { m_Name = name; }

        public object Current
        {
            get {
                return m_Current;
            }
        }

        public bool MoveNext()
        {
            ++m_Step;
            Journal.Entries.Add(m_Name + " step" + m_Step);
            m_Current = Yielded(m_Step);
            return m_Step < 4;
        }

        public void Reset() { m_Step = 0; }

        public static object Yielded(int step)
        {
            if (step == 2)
                return new WaitForSeconds(0);
            return step == 3 ? new WaitForFixedUpdate() : null;
        }
    }

    public class ComputedEnumerator : IEnumerator
    {
        readonly string m_Name;
        int m_Step;

        public ComputedEnumerator(string name) { m_Name = name; }

        public object Current
        {
            get {
                return FieldEnumerator.Yielded(m_Step);
            }
        }

        public bool MoveNext()
        {
            ++m_Step;
            Journal.Entries.Add(m_Name + " step" + m_Step);
            return m_Step < 4;
        }

        public void Reset() { m_Step = 0; }
    }

    // An enumerator that yields null, and whose Current destroys the behaviour running it when asked
    // in its second step.
    public class OwnerDestroyingEnumerator : IEnumerator
    {
        readonly MonoBehaviour m_Owner;
        int m_Step;

        public OwnerDestroyingEnumerator(MonoBehaviour owner) { m_Owner = owner; }

        public object Current
        {
            get {
                if (m_Step == 2)
                    Object.DestroyImmediate(m_Owner);
                return null;
            }
        }

        public bool MoveNext()
        {
            ++m_Step;
            Journal.Entries.Add("owned step" + m_Step);
            return true;
        }

        public void Reset() { m_Step = 0; }
    }

    // What a script does to the behaviours of a pass it is running in: the pass calls each behaviour
    // once in its order, skips one disabled or destroyed before its turn, keeps one enabled or added
    // meanwhile for the next pass, and goes on past an exception.
    [TestFixture]
    public class BehaviourPassTests
    {
        static readonly string[] s_Kinds = { "FixedUpdate", "Update", "LateUpdate" };

        // A, B and C in that order, and D disabled after them; each on a game object of its own.
        static void MakeMembers()
        {
            PassMember.Named.Clear();
            PassMember.Acts.Clear();
            foreach (string name in new[] { "A", "B", "C", "D" })
                new GameObject(name, typeof(PassMember));
            PassMember.Named["D"].enabled = false;
            // Start runs before the first pass.
            CorePlayer.RunFrames(1);
            Journal.Take();
        }

        static void DestroyMembers()
        {
            foreach (PassMember member in PassMember.Named.Values.Where(m => m != null).ToList())
                Object.DestroyImmediate(member.gameObject);
            PassMember.Named.Clear();
            PassMember.Acts.Clear();
        }

        static PassMember Member(string name) { return PassMember.Named[name]; }

        // The journal of one frame, the entries of that callback kind alone.
        static string[] Frame(string kind)
        {
            CorePlayer.RunFrames(1);
            return Journal.Take().Where(e => e.EndsWith(" " + kind)).Select(e => e.Split(' ')[0]).ToArray();
        }

        static List<string> Exceptions() { return CorePlayer.TakeLog().Where(e => e.StartsWith("4|")).ToList(); }

        [Test]
        public void APassSkipsWhatAnEarlierScriptDisabledOrDestroyedAndKeepsWhatItEnabledOrAddedForTheNext()
        {
            // What A (or B) does in its own callback, and who is called in that frame and in the next.
            var cases = new[] {
                new { what = "A destroys the next behaviour", by = "A",
                      act = (Action)(() => Object.DestroyImmediate(Member("B"))), now = "A C", next = "A C" },
                new { what = "A destroys the next game object", by = "A",
                      act = (Action)(() => Object.DestroyImmediate(Member("B").gameObject)), now = "A C",
                      next = "A C" },
                new { what = "A destroys itself and the last", by = "A",
                      act = (Action)(() =>
                                     {
                                         Object.DestroyImmediate(Member("C"));
                                         Object.DestroyImmediate(Member("A"));
                                     }),
                      now = "A B", next = "B" },
                new { what = "A disables itself and enables D", by = "A",
                      act = (Action)(() =>
                                     {
                                         Member("A").enabled = false;
                                         Member("D").enabled = true;
                                     }),
                      now = "A B C", next = "B C D" },
                new { what = "B disables the one before it and the one after it", by = "B",
                      act = (Action)(() =>
                                     {
                                         Member("A").enabled = false;
                                         Member("C").enabled = false;
                                     }),
                      now = "A B", next = "B" },
                new { what = "B disables and enables C again", by = "B",
                      act = (Action)(() =>
                                     {
                                         Member("C").enabled = false;
                                         Member("C").enabled = true;
                                     }),
                      now = "A B", next = "A B C" },
                new { what = "A adds a behaviour", by = "A",
                      act = (Action)(() => new GameObject("E", typeof(PassMember))), now = "A B C", next = "A B C E" },
                new { what = "B throws", by = "B",
                      act = (Action)(() =>
                                     { throw new InvalidOperationException("thrown mid-pass"); }),
                      now = "A B C", next = "A B C" },
            };
            foreach (string kind in s_Kinds)
                foreach (var c in cases)
                {
                    string what = kind + ": " + c.what;
                    MakeMembers();
                    CorePlayer.TakeLog();
                    PassMember.Acts[c.by + " " + kind] = c.act;
                    Assert.AreEqual(c.now.Split(' '), Frame(kind), what + ", in its pass");
                    List<string> exceptions = Exceptions();
                    if (c.what == "B throws")
                    {
                        Assert.AreEqual(1, exceptions.Count, what);
                        StringAssert.Contains("thrown mid-pass", exceptions[0], what);
                        StringAssert.Contains("PassMember", exceptions[0], what + ": the trace names the script");
                    }
                    else
                        Assert.IsEmpty(exceptions, what);
                    Assert.AreEqual(c.next.Split(' '), Frame(kind), what + ", in the next pass");
                    DestroyMembers();
                }
        }

        [Test]
        public void ABehaviourAddedDuringAPassStartsBeforeItsFirstCallback()
        {
            foreach (string kind in s_Kinds)
            {
                MakeMembers();
                PassMember.Acts["A " + kind] = () => new GameObject("E", typeof(PassMember));
                CorePlayer.RunFrames(2);
                List<string> heard = Journal.Take().Where(e => e.StartsWith("E ")).ToList();
                Assert.AreEqual("E Start", heard.FirstOrDefault(), kind);
                Assert.AreEqual(1, heard.Count(e => e == "E Start"), kind);
                CollectionAssert.Contains(heard, "E " + kind, kind);
                DestroyMembers();
            }
        }

        [Test]
        public void CoroutinesStartedAndStoppedDuringThePassTakeEffectAtOnce()
        {
            MakeMembers();
            Coroutine ticksOfC = Member("C").StartCoroutine(Member("C").Ticks());
            Assert.IsNotNull(ticksOfC);
            Member("B").StartCoroutine("Ticks");
            Assert.AreEqual(new[] { "C tick", "B tick" }, Journal.Take(), "the first steps run at once");
            // A starts one, whose first step runs inside A's Update; B stops C's and its own by name.
            PassMember.Acts["A Update"] = () => Member("A").StartCoroutine(Member("A").Ticks());
            PassMember.Acts["B Update"] = () =>
            {
                Member("C").StopAllCoroutines();
                Member("B").StopCoroutine("Ticks");
            };
            Func<string[]> frame = () =>
            {
                CorePlayer.RunFrames(1);
                return Journal.Take().Where(e => e.EndsWith(" Update") || e.EndsWith(" tick")).ToArray();
            };
            Assert.AreEqual(new[] { "A Update", "A tick", "B Update", "C Update" }, frame(), "the frame of the pass");
            // A yielded null in its first step: the next step is in the next frame, after the Update pass.
            Assert.AreEqual(new[] { "A Update", "B Update", "C Update", "A tick" }, frame(), "the next frame");
            PassMember.Acts["C Update"] = () => Member("A").StopAllCoroutines();
            Assert.AreEqual(new[] { "A Update", "B Update", "C Update" }, frame(), "stopped by a later script");
            Assert.AreEqual(new[] { "A Update", "B Update", "C Update" }, frame());
            DestroyMembers();
        }

        [Test]
        public void ACoroutineStoppingOrDestroyingOthersInThePassKeepsThemFromResuming()
        {
            MakeMembers();
            // A and C wait for the next frame, B a little while: each resumes every frame.
            Member("A").StartCoroutine(Member("A").HeardTicks(0));
            Member("B").StartCoroutine(Member("B").HeardTicks(0.001f));
            Member("C").StartCoroutine(Member("C").HeardTicks(0));
            Func<string[]> ticks = () =>
                Journal.Take().Where(e => e.EndsWith(" heard tick")).Select(e => e.Split(' ')[0]).ToArray();
            Func<string[]> frame = () =>
            {
                CorePlayer.RunFrames(1);
                return ticks();
            };
            Assert.AreEqual(new[] { "A", "B", "C" }, ticks(), "the first steps run at once");
            CollectionAssert.AreEquivalent(new[] { "A", "B", "C" }, frame(), "each resumes in the next frame");
            // A was queued first and is due first: its step stops C's and destroys B before they resume.
            PassMember.Acts["A heard tick"] = () =>
            {
                Member("C").StopAllCoroutines();
                Object.DestroyImmediate(Member("B").gameObject);
            };
            CorePlayer.TakeLog();
            Assert.AreEqual(new[] { "A" }, frame(), "stopped and destroyed within the pass");
            Assert.IsEmpty(CorePlayer.TakeLog(), "nothing is resumed for what was stopped");
            Assert.IsTrue(Member("B") == null, "B is gone");
            Assert.AreEqual(new[] { "A" }, frame(), "and in the frames after");
            DestroyMembers();
        }

        [Test]
        public void AHandWrittenEnumeratorResumesWhereItsCurrentSays()
        {
            var cases = new[] {
                new { what = "Current returns a field", start = (Func<IEnumerator>)(() => new FieldEnumerator("A")) },
                new { what = "Current is worked out", start = (Func<IEnumerator>)(() => new ComputedEnumerator("A")) },
            };
            foreach (var c in cases)
            {
                MakeMembers();
                Member("A").StartCoroutine(c.start());
                Func<string[]> frame = () =>
                {
                    CorePlayer.RunFrames(1);
                    return Journal.Take()
                        .Where(e => e.StartsWith("A ") && !e.EndsWith(" LateUpdate"))
                        .Select(e => e.Substring(2))
                        .ToArray();
                };
                Assert.AreEqual(new[] { "A step1" }, Journal.Take(), c.what + ": the first step runs at once");
                Assert.AreEqual(new[] { "FixedUpdate", "Update", "step2" }, frame(), c.what + ": after null");
                Assert.AreEqual(new[] { "FixedUpdate", "Update", "step3" }, frame(),
                                c.what + ": after a WaitForSeconds");
                Assert.AreEqual(new[] { "FixedUpdate", "step4", "Update" }, frame(),
                                c.what + ": after a WaitForFixedUpdate");
                Assert.AreEqual(new[] { "FixedUpdate", "Update" }, frame(), c.what + ": ended");
                DestroyMembers();
            }
        }

        [Test]
        public void ACurrentThatDestroysItsOwnerEndsTheCoroutine()
        {
            MakeMembers();
            CorePlayer.TakeLog();
            Member("A").StartCoroutine(new OwnerDestroyingEnumerator(Member("A")));
            CorePlayer.RunFrames(3);
            Assert.AreEqual(new[] { "owned step1", "owned step2" },
                            Journal.Take().Where(e => e.StartsWith("owned ")).ToArray());
            Assert.IsTrue(Member("A") == null, "the behaviour is gone");
            Assert.IsEmpty(CorePlayer.TakeLog(), "nothing is resumed for the destroyed owner");
            DestroyMembers();
        }
    }
}
