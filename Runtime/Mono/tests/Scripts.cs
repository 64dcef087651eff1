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

        public static void Add(string entry)
        {
            Entries.Add(entry);
        }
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
}
