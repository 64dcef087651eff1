using System.Collections;

namespace VarurIzorov
{
    // The base of script components; the engine calls their messages by name.
    public partial class MonoBehaviour : Behaviour
    {
        public void CancelInvoke() { Internal_CancelInvokeAll(); }

        public bool IsInvoking() { return Internal_IsInvokingAll(); }

        public Coroutine StartCoroutine(IEnumerator routine) { return StartCoroutine_Auto(routine); }

        public Coroutine StartCoroutine(string methodName) { return StartCoroutine(methodName, null); }

        public static void print(object message) { Debug.Log(message); }
    }
}
