using System.Collections;
using VarurIzorov;

// The scripts the dispatch benchmarks drive, and the managed loops they are measured against.
namespace Ziruz.Bench
{
    public class CountingScript : MonoBehaviour
    {
        public static int Calls;

        public void Update()
        {
            ++Calls;
        }

        public IEnumerator Forever()
        {
            while (true)
            {
                ++Calls;
                yield return null;
            }
        }
    }

    public static class ManagedLoops
    {
        public static void CallUpdates(CountingScript[] scripts)
        {
            for (int i = 0; i < scripts.Length; ++i)
                scripts[i].Update();
        }

        static bool s_Flag;
        static bool Flag
        {
            get { return s_Flag; }
            set { s_Flag = value; }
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
    }
}
