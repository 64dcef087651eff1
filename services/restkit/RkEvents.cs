using System;
using System.Reflection;
using VarurIzorov;

// Fires a manager's event to each listener in turn: a listener whose object has been destroyed is
// skipped with an error, and one that fails is logged, so the others are still called.
public static class RkEvents
{
    public static void RaiseEvent(Delegate evt) { Raise(evt, new object[0]); }

    public static void RaiseEvent(Delegate evt, object arg) { Raise(evt, new object[] { arg }); }

    public static void RaiseEvent(Delegate evt, object arg1, object arg2) { Raise(evt, new object[] { arg1, arg2 }); }

    public static void RaiseEvent(Delegate evt, object arg1, object arg2, object arg3)
    {
        Raise(evt, new object[] { arg1, arg2, arg3 });
    }

    static void Raise(Delegate evt, object[] args)
    {
        if (evt == null)
            return;
        foreach (Delegate listener in evt.GetInvocationList())
            CallListener(listener, args);
    }

    public static void CallListener(Delegate listener, object[] args)
    {
        if (!listener.Method.IsStatic && IsGone(listener.Target))
        {
            Debug.LogError("RkEvents: the listener " + listener.Method.DeclaringType.Name + "." + listener.Method.Name +
                           " belongs to an object that is gone; it is not called");
            return;
        }
        try
        {
            listener.Method.Invoke(listener.Target, args);
        }
        catch (TargetInvocationException error)
        {
            Debug.LogError("RkEvents: the listener " + listener.Method.Name + " failed: " + error.InnerException);
        }
    }

    static bool IsGone(object target)
    {
        if (target == null)
            return true;
        VarurIzorov.Object engineObject = target as VarurIzorov.Object;
        return !ReferenceEquals(engineObject, null) && !engineObject;
    }
}
