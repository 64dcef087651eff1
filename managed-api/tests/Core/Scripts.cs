using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Script components of the packed level and of the tests; each writes what reached it into the
// journal.
namespace Ziruz.Testing.Core
{
    public static class Journal
    {
        public static readonly List<string> Entries = new List<string>();

        public static List<string> Take()
        {
            var entries = new List<string>(Entries);
            Entries.Clear();
            return entries;
        }
    }

    public interface IHearing
    {
    }

    // On every node of the packed hierarchy.
    public class Receiver : MonoBehaviour, IHearing
    {
        void Hear(object value) { Journal.Entries.Add(gameObject.name + " heard " + value); }

        void Ping() { Journal.Entries.Add(gameObject.name + " pinged"); }
    }

    public class Probe : MonoBehaviour
    {
    }

    public class SubProbe : Probe
    {
    }

    // Counts the frames its coroutine has run.
    public class Ticker : MonoBehaviour
    {
        public int ticks;

        IEnumerator Start()
        {
            while (true)
            {
                ++ticks;
                yield return null;
            }
        }
    }

    // Switches itself off as it wakes: the next one added deactivates its game object, or with
    // DisablesItself only itself; the packed level's one deactivates its game object. What each
    // heard is kept by its game object's name.
    public class DozesOffInAwake : MonoBehaviour
    {
        public static bool DisablesItself;
        public static readonly List<string> Heard = new List<string>();

        void Hear(string callback) { Heard.Add(name + " " + callback); }

        void Awake()
        {
            Hear("Awake");
            if (DisablesItself)
                enabled = false;
            else
                gameObject.active = false;
        }

        void OnEnable() { Hear("OnEnable"); }
        void OnDisable() { Hear("OnDisable"); }
        void Start() { Hear("Start"); }
        void Update() { Hear("Update"); }
        void OnGUI() { Hear("OnGUI"); }
    }

    // On the boat prefab of the shared assets: what reached the prefab's script and its clones'.
    public class Sailor : MonoBehaviour
    {
        public static readonly List<string> Heard = new List<string>();

        void Awake() { Heard.Add(name + " awoke"); }
        void Start() { Heard.Add(name + " started"); }
        void Update() { Heard.Add(name + " updated"); }
    }
}
