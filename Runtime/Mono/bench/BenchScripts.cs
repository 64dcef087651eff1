using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// The scripts the dispatch benchmarks drive, and the managed loops they are measured against.
namespace Ziruz.Bench
{
    public enum Stance
    {
        Idle,
        Guard,
        Charge
    }

    // A dozen stored fields of the usual kinds, with values that differ from the defaults.
    public class FieldCarrier : MonoBehaviour
    {
        public int health = 120;
        public float speed = 3.5f;
        public double experience = 1234.5;
        public bool hostile = true;
        public string displayName = "Ash Wolf";
        public string lootTable = "forest/wolves";
        public Vector3 home = new Vector3(10, 0, -4);
        public Quaternion facing = new Quaternion(0, 0.6f, 0, 0.8f);
        public Color tint = new Color(0.8f, 0.7f, 0.6f, 1);
        public Stance stance = Stance.Guard;
        public List<int> drops = new List<int> { 3, 5, 8, 13, 21, 34 };
        public Transform anchor;
    }

    // Its internal calls are generated from BenchCalls.txt.
    public partial class CountingScript : MonoBehaviour
    {
        public static int Calls;

        // Less than a benchmark frame, so each frame resumes every coroutine.
        static readonly WaitForSeconds s_ShortWait = new WaitForSeconds(0.01f);

        public void Update() { ++Calls; }

        public void FixedUpdate() { ++Calls; }

        public void LateUpdate() { ++Calls; }

        public IEnumerator Forever()
        {
            while (true)
            {
                ++Calls;
                yield return null;
            }
        }

        // Resumed in the next frame too: a wait of no seconds.
        public IEnumerator ForeverWaiting()
        {
            while (true)
            {
                ++Calls;
                yield return s_ShortWait;
            }
        }
    }

    // A managed engine's script: its loop calls Update through the base class, a virtual call the
    // JIT cannot inline, where a call on the script's own class would be an inlined increment.
    public abstract class ManagedEngineScript
    {
        public abstract void Update();
    }

    public class CountingManagedScript : ManagedEngineScript
    {
        public override void Update() { ++CountingScript.Calls; }
    }

    public static class ManagedLoops
    {
        public static ManagedEngineScript[] MakeManagedEngineScripts(int count)
        {
            var scripts = new ManagedEngineScript[count];
            for (int i = 0; i < count; ++i)
                scripts[i] = new CountingManagedScript();
            return scripts;
        }

        // A managed engine's behaviour pass.
        public static void CallUpdates(ManagedEngineScript[] scripts)
        {
            for (int i = 0; i < scripts.Length; ++i)
                scripts[i].Update();
        }

        // The least a game's own scheduler does for each of its enumerators in a frame: one step and
        // a look at what it yielded.
        public static int StepAll(IEnumerator[] enumerators)
        {
            int waiting = 0;
            for (int i = 0; i < enumerators.Length; ++i)
                if (enumerators[i].MoveNext() && enumerators[i].Current != null)
                    ++waiting;
            return waiting;
        }

        static bool s_Flag;
        static bool Flag
        {
            get {
                return s_Flag;
            }
            set {
                s_Flag = value;
            }
        }

        // A get and a set of the same value each time, so the engine side only stores it.
        public static void RoundTripManagedProperty(int count)
        {
            for (int i = 0; i < count; ++i)
                Flag = Flag;
        }

        public static void RoundTripEngineProperty(Behaviour behaviour, int count)
        {
            for (int i = 0; i < count; ++i)
                behaviour.enabled = behaviour.enabled;
        }

        public static void RoundTripIdleProperty(CountingScript script, int count)
        {
            for (int i = 0; i < count; ++i)
                script.idle = script.idle;
        }
    }
}
