using System.Collections.Generic;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    // Keeps what the tweens' callbacks hand it, in order, with the frame, its object's position and
    // the number of tweens in the registry at each call.
    public class Recorder : MonoBehaviour
    {
        public readonly List<string> calls = new List<string>();
        public readonly List<object> values = new List<object>();
        public readonly List<int> frames = new List<int>();
        public readonly List<Vector3> positions = new List<Vector3>();
        public readonly List<int> registered = new List<int>();

        void Record(string call, object value)
        {
            calls.Add(call);
            values.Add(value);
            frames.Add(Time.frameCount);
            positions.Add(transform.position);
            registered.Add(TweenEngine.CountAllTweens());
        }

        // A callback without an argument reaches the methods without a parameter.
        void Began() { Record("Began", null); }

        void Stepped() { Record("Stepped", null); }

        void Done() { Record("Done", null); }

        void BeganWith(object value) { Record("Began", value); }

        void SteppedWith(object value) { Record("Stepped", value); }

        void DoneWith(object value) { Record("Done", value); }

        public int Count(string call) { return calls.FindAll(c => c == call).Count; }
    }

    // Destroys, from inside a callback, what its fields name: the tween's host (now or at the end of
    // the frame), or the tween component itself.
    public class Destroyer : MonoBehaviour
    {
        public bool immediately;
        public bool tweenOnly;
        public int calls;

        void Strike()
        {
            ++calls;
            Object victim = tweenOnly ? (Object)GetComponent(typeof(TweenEngine)) : gameObject;
            if (immediately)
                DestroyImmediate(victim);
            else
                Destroy(victim);
        }
    }
}
