using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Script components of the packed test level; each writes what the engine called into the journal.
namespace Ziruz.Testing.Scripts
{
    public static class Journal
    {
        public static readonly List<string> Entries = new List<string>();
        public static int Frame;
        public static LifecycleScript Lifecycle;

        public static void Add(string entry) { Entries.Add(entry); }
    }

    public class LifecycleScript : MonoBehaviour
    {
        void Awake()
        {
            Journal.Lifecycle = this;
            Journal.Add("Awake");
        }

        void OnEnable() { Journal.Add("OnEnable"); }
        void Start() { Journal.Add("Start"); }
        void FixedUpdate() { Journal.Add("FixedUpdate"); }
        void LateUpdate() { Journal.Add("LateUpdate"); }
        void OnDisable() { Journal.Add("OnDisable"); }
        void OnDestroy() { Journal.Add("OnDestroy"); }

        void Update()
        {
            ++Journal.Frame;
            Journal.Add("Update");
        }
    }

    public class MessageScript : MonoBehaviour
    {
        void Start()
        {
            AddedScript added = (AddedScript)gameObject.AddComponent(typeof(AddedScript));
            Journal.Add("added " + (added != null && added.gameObject != null));
            gameObject.SendMessage("ReceiveInt", 7);
            gameObject.SendMessage("ReceiveInt", 2.7f);
            gameObject.SendMessage("ReceiveInt", -2.7);
            gameObject.SendMessage("ReceiveText", "text");
            gameObject.SendMessage("ReceiveTwo", 1);
            gameObject.SendMessage("Nobody", null, SendMessageOptions.RequireReceiver);
            gameObject.SendMessage("Nobody", null, SendMessageOptions.DontRequireReceiver);
        }

        void ReceiveInt(int value) { Journal.Add("int " + value); }
        void ReceiveText(string value) { Journal.Add("text " + value); }
        void ReceiveTwo(int a, int b) { Journal.Add("two"); }
        void OnApplicationPause(bool paused) { Journal.Add("pause " + paused); }
    }

    // Has no script asset: adding it by type makes one.
    [RequireComponent(typeof(RequiredScript))]
    public class AddedScript : MonoBehaviour
    {
        void Awake() { Journal.Add("added awake"); }
    }

    public class RequiredScript : MonoBehaviour
    {
        void Awake() { Journal.Add("required awake"); }
    }

    public class CoroutineScript : MonoBehaviour
    {
        IEnumerator Start()
        {
            Journal.Add("coroutine began in frame " + Journal.Frame);
            yield return null;
            Journal.Add("after null in frame " + Journal.Frame);
            yield return new WaitForSeconds(0.09f);
            Journal.Add("after seconds in frame " + Journal.Frame);
            yield return new WaitForEndOfFrame();
            Journal.Add("after end of frame " + Journal.Frame);
            yield return StartCoroutine(Inner());
            Journal.Add("after inner in frame " + Journal.Frame);
            StartCoroutine("Stopped");
            StopCoroutine("Stopped");
        }

        IEnumerator Inner()
        {
            Journal.Add("inner began in frame " + Journal.Frame);
            yield return null;
            yield return null;
            Journal.Add("inner ended in frame " + Journal.Frame);
        }

        IEnumerator Stopped()
        {
            Journal.Add("stopped began");
            yield return null;
            Journal.Add("stopped resumed");
        }
    }

    public class InvokeScript : MonoBehaviour
    {
        int m_Ticks;

        void Start()
        {
            InvokeRepeating("Tick", 0.03f, 0.03f);
            Invoke("Once", 0.05f);
            Invoke("Later", 10f);
            Invoke("Cancelled", 0.01f);
            CancelInvoke("Cancelled");
            Invoke("TakesParameter", 0.01f);
            Journal.Add("invoking Cancelled " + IsInvoking("Cancelled") + ", Tick " + IsInvoking("Tick"));
            foreach (float rate in new[] { 0.00001f, -1f, float.NaN })
            {
                try
                {
                    InvokeRepeating("Tick", 0, rate);
                    Journal.Add("rate " + rate + " accepted");
                }
                catch (ZiruzException e)
                {
                    Journal.Add("rate " + rate + " refused: " + e.Message);
                }
            }
        }

        void Tick()
        {
            ++m_Ticks;
            Journal.Add("tick " + m_Ticks);
            if (m_Ticks == 3)
            {
                CancelInvoke("Tick");
                Journal.Add("invoking after cancel " + IsInvoking() + ", Tick " + IsInvoking("Tick"));
            }
        }

        void Once() { Journal.Add("once"); }
        void Later() { Journal.Add("later ran"); }
        void Cancelled() { Journal.Add("cancelled ran"); }
        void TakesParameter(int value) { Journal.Add("parameter ran"); }
    }

    public class ThrowingScript : MonoBehaviour
    {
        int m_Updates;

        void Update()
        {
            ++m_Updates;
            if (m_Updates == 1)
                throw new InvalidOperationException("thrown by a script");
            if (m_Updates == 2)
                Journal.Add("update after the exception");
        }
    }

    public class WrongSignatureScript : MonoBehaviour
    {
        IEnumerator Update()
        {
            Journal.Add("coroutine Update ran");
            yield return null;
        }

        void LateUpdate(int frame) { Journal.Add("LateUpdate with a parameter ran"); }
        void OnApplicationPause(string paused) { Journal.Add("pause with a string ran"); }
    }

    // Hears the events of its object's clip; keeps the event object it was given.
    public class EventScript : MonoBehaviour
    {
        public static AnimationEvent Given;

        void Step(int count) { Journal.Add("Step " + count); }

        void Land(AnimationEvent landing)
        {
            Journal.Add(string.Format("Land {0} {1} {2} {3} {4} {5} {6}", landing.time, landing.functionName,
                                      landing.stringParameter, landing.data, landing.floatParameter,
                                      landing.intParameter, landing.messageOptions));
            try
            {
                landing.time = 5;
            }
            catch (ZiruzException refused)
            {
                Journal.Add("refused: " + refused.Message + " " + landing.time);
            }
            Given = landing;
        }
    }

    // On the listener's object: a component added there makes the listener take up its object's
    // filters again, now that the filter script's class is bound.
    public class FilterHost : MonoBehaviour
    {
        void Start() { gameObject.AddComponent(typeof(ComponentChange)); }
        // A bool message to an object parameter.
        void OnApplicationPause(object paused) { Journal.Add("paused as an object " + paused); }
    }

    public class ComponentChange : MonoBehaviour
    {
    }

    // The only filter of an audio source without a clip that plays on awake: the source plays it.
    public class PlayedFilter : MonoBehaviour
    {
        public static volatile int Calls;

        void OnAudioFilterRead(float[] data, int channels) { ++Calls; }
    }

    // Gives its audio listener a script filter from a script.
    public class FilterAdder : MonoBehaviour
    {
        void Start() { gameObject.AddComponent(typeof(AddedFilter)); }
    }

    public class AddedFilter : MonoBehaviour
    {
        public static volatile int Calls;

        void OnAudioFilterRead(float[] data, int channels) { ++Calls; }
    }

    // A script audio filter: the mixer hands it each block, which it fills with a constant.
    public class FilterScript : MonoBehaviour
    {
        public static volatile int Calls;
        public static int Channels;
        public static int Length;
        public static bool SameArray = true;
        public static bool OnMainThread;
        static float[] s_Previous;
        static int s_MainThread;

        void Awake() { s_MainThread = System.Threading.Thread.CurrentThread.ManagedThreadId; }

        void OnAudioFilterRead(float[] data, int channels)
        {
            SameArray = SameArray && (s_Previous == null || s_Previous == data);
            s_Previous = data;
            Channels = channels;
            Length = data.Length;
            OnMainThread = OnMainThread || System.Threading.Thread.CurrentThread.ManagedThreadId == s_MainThread;
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f;
            ++Calls;
        }
    }
}
