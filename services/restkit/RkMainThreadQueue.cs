using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Actions queued from any thread and run on the main thread, in order, once per frame. The list is
// taken out under its lock and run outside it, so an action may queue more (they run next frame)
// and other threads never wait for a run.
public sealed class RkMainThreadQueue : MonoBehaviour
{
    readonly List<Action> actions = new List<Action>();
    bool sleeping;

    public void EnqueueAction(Action action) { lock (actions) actions.Add(action); }

    void Update()
    {
        Action[] run;
        lock (actions)
        {
            if (actions.Count == 0)
                return;
            run = actions.ToArray();
            actions.Clear();
        }
        foreach (Action action in run)
        {
            try
            {
                action();
            }
            catch (Exception error)
            {
                Debug.LogError("RkMainThreadQueue: a queued action failed: " + error);
            }
        }
    }

    // Disables the queue while it is empty; it wakes on the frame after an action is queued.
    public void SleepWhenEmpty()
    {
        lock (actions)
        {
            if (actions.Count > 0 || !enabled)
                return;
            enabled = false;
        }
        if (!sleeping)
            StartCoroutine(WakeOnWork());
    }

    // Coroutines run while the behaviour is disabled.
    IEnumerator WakeOnWork()
    {
        sleeping = true;
        while (!enabled)
        {
            yield return null;
            lock (actions) if (actions.Count > 0) enabled = true;
        }
        sleeping = false;
    }
}
