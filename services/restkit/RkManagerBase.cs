using System;
using VarurIzorov;

// The base of the plug-in managers that native code talks to: each lives under the kit's one host
// object, which survives level loads, and is named after its class.
public class RkManagerBase : MonoBehaviour
{
    public const string kHostName = "RkRestKit";

    static RkMainThreadQueue s_MainQueue;
    static GameObject s_Host;

    // The scene's queue, else a new one on the host object.
    public static RkMainThreadQueue MainQueue
    {
        get {
            if (!s_MainQueue)
            {
                s_MainQueue = (RkMainThreadQueue)FindObjectOfType(typeof(RkMainThreadQueue));
                if (!s_MainQueue)
                    s_MainQueue = FindOrCreateHost().AddComponent<RkMainThreadQueue>();
            }
            return s_MainQueue;
        }
    }

    public static GameObject FindOrCreateHost()
    {
        if (!s_Host)
        {
            s_Host = GameObject.Find(kHostName);
            if (!s_Host)
            {
                s_Host = new GameObject(kHostName);
                DontDestroyOnLoad(s_Host);
            }
        }
        return s_Host;
    }

    public static void EnsureManager(Type managerClass)
    {
        if (FindObjectOfType(managerClass))
            return;
        GameObject manager = new GameObject(managerClass.Name);
        manager.AddComponent(managerClass);
        manager.transform.parent = FindOrCreateHost().transform;
        DontDestroyOnLoad(manager);
    }

    protected virtual void Awake()
    {
        gameObject.name = GetType().Name;
        DontDestroyOnLoad(this);
    }
}
