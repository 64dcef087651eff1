using System;

namespace VarurIzorov
{
    // What is attached to a game object; its lookups, tag, activity and messages act on that game
    // object.
    public partial class Component : Object
    {
        public T GetComponent<T>()
            where T : Component { return GetComponent(typeof(T)) as T; }

        public Component GetComponent(string type) { return gameObject.GetComponent(type); }

        public Component GetComponentInChildren(Type t) { return gameObject.GetComponentInChildren(t); }

        public T GetComponentInChildren<T>()
            where T : Component { return GetComponentInChildren(typeof(T)) as T; }

        public Component[] GetComponentsInChildren(Type t) { return GetComponentsInChildren(t, false); }

        public Component[] GetComponentsInChildren(Type t, bool includeInactive)
        {
            return gameObject.GetComponentsInChildren(t, includeInactive);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive)
            where T : Component { return gameObject.GetComponentsInChildren<T>(includeInactive); }

        public T[] GetComponentsInChildren<T>()
            where T : Component { return GetComponentsInChildren<T>(false); }

        public T[] GetComponents<T>()
            where T : Component { return (T[])GetComponentsWithCorrectReturnType(typeof(T)); }

        public void SendMessageUpwards(string methodName, object value)
        {
            SendMessageUpwards(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName)
        {
            SendMessageUpwards(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName, SendMessageOptions options)
        {
            SendMessageUpwards(methodName, null, options);
        }

        public void SendMessage(string methodName, object value)
        {
            SendMessage(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName)
        {
            SendMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName, SendMessageOptions options)
        {
            SendMessage(methodName, null, options);
        }

        public void BroadcastMessage(string methodName, object parameter)
        {
            BroadcastMessage(methodName, parameter, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName)
        {
            BroadcastMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName, SendMessageOptions options)
        {
            BroadcastMessage(methodName, null, options);
        }
    }
}
