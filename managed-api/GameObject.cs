using System;

namespace VarurIzorov
{
    // A scene node: its components, layer, tag and activity, and the searches for game objects by
    // name and tag.
    public sealed partial class GameObject : Object
    {
        public GameObject(string name) { Internal_CreateGameObject(this, name); }

        public GameObject() { Internal_CreateGameObject(this, null); }

        public GameObject(string name, params Type[] components)
        {
            Internal_CreateGameObject(this, name);
            foreach (Type t in components)
                AddComponent(t);
        }

        public T GetComponent<T>()
            where T : Component { return GetComponent(typeof(T)) as T; }

        public Component GetComponent(string type) { return GetComponentByName(type); }

        public Component[] GetComponents(Type type)
        {
            return (Component[])GetComponentsInternal(type, false, false, true);
        }

        public T[] GetComponents<T>()
            where T : Component { return (T[])GetComponentsInternal(typeof(T), true, false, true); }

        // Depth first, this game object before its children; an inactive game object offers none of its
        // own components, but its children are searched each by its own activity.
        public Component GetComponentInChildren(Type type)
        {
            if (active)
            {
                Component component = GetComponent(type);
                if (component != null)
                    return component;
            }
            Transform t = transform;
            if (t == null)
                return null;
            foreach (Transform child in t)
            {
                Component component = child.gameObject.GetComponentInChildren(type);
                if (component != null)
                    return component;
            }
            return null;
        }

        public T GetComponentInChildren<T>()
            where T : Component { return GetComponentInChildren(typeof(T)) as T; }

        public Component[] GetComponentsInChildren(Type type) { return GetComponentsInChildren(type, false); }

        public Component[] GetComponentsInChildren(Type type, bool includeInactive)
        {
            return (Component[])GetComponentsInternal(type, false, true, includeInactive);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive)
            where T : Component { return (T[])GetComponentsInternal(typeof(T), true, true, includeInactive); }

        public T[] GetComponentsInChildren<T>()
            where T : Component { return GetComponentsInChildren<T>(false); }

        public GameObject gameObject
        {
            get {
                return this;
            }
        }

        public static GameObject FindWithTag(string tag) { return FindGameObjectWithTag(tag); }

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

        public Component AddComponent(Type componentType) { return Internal_AddComponentWithType(componentType); }

        public T AddComponent<T>()
            where T : Component { return AddComponent(typeof(T)) as T; }
    }
}
