using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// One running tween: a component on the game object it animates, its host. A launcher records the
// tween's argument table in the registry and adds the component, which binds itself to that table
// when it wakes, waits out its delay and runs passes until it finishes and destroys itself.
public partial class TweenEngine : MonoBehaviour
{
    public delegate void ApplyStep();

    // One argument table per launched tween that has not finished. Walks go newest first, from the
    // end, so a launch appends instead of moving every record.
    static readonly List<Hashtable> registry = new List<Hashtable>();

    string tweenId;
    string kind;
    string variant;
    string label;
    Hashtable args;
    CurveFunction curveFn;
    ApplyStep applyFn;
    AudioSource audioTarget;
    Vector3[] vecTrack;
    Vector2[] vec2Track;
    Color[,] colorTrack;
    float[] scalarTrack;
    Rect[] rectTrack;
    TweenSpline pathSpline;
    CurveKind curve;
    float duration;
    float delay;
    RepeatMode repeat;
    bool isRunning;
    bool isPaused;
    float elapsed;
    float progress;
    float delayStartedAt;
    bool useLocal;
    bool isRestart;
    bool isReversed;
    bool resumeAfterDelay;
    bool usesPhysics;
    Space space;
    ColorSlot colorSlot;
    Vector3 prePosition;
    Vector3 postPosition;
    float lastRealTime;
    bool useRealTime;
    bool isFinished;
    // The host's transform, asked of the engine once: the apply steps write it every frame.
    Transform hostTransform;
    // Callback keys whose receiver was found destroyed: warned about once, then skipped.
    List<string> lostReceivers;

    void Awake()
    {
        hostTransform = transform;
        if (!ReadArguments())
            return;
        lastRealTime = Time.realtimeSinceStartup;
    }

    // A component that goes other than by Finish (a callback that failed, its host destroyed, a
    // level load) takes its record along, so counts and walks never meet it.
    void OnDestroy()
    {
        if (args != null)
            registry.Remove(args);
    }

    bool ReadArguments()
    {
        args = FindRecord(gameObject);
        if (args == null)
        {
            Debug.LogError("TweenEngine on " + gameObject.name + " was not launched: no tween names it as host");
            isFinished = true;
            Destroy(this);
            return false;
        }
        tweenId = args["tweenid"] as string;
        kind = args["kind"] as string;
        label = args["label"] as string;
        variant = args["variant"] as string;
        duration = args.Contains("duration") ? (float)args["duration"] : TweenDefaults.duration;
        if (duration < 0f)
        {
            Debug.LogWarning("Tween " + tweenId + ": a negative duration counts as 0");
            duration = 0f;
        }
        usesPhysics = GetComponent(typeof(Rigidbody)) != null;
        delay = args.Contains("delay") ? (float)args["delay"] : TweenDefaults.delay;
        colorSlot = ReadMember("colorslot", TweenDefaults.colorSlot, TweenDefaults.colorSlot,
                               "colorslot names no colour property; using the default");
        repeat = ReadMember("repeat", RepeatMode.Once, RepeatMode.Once, "repeat names no repeat mode; running once");
        curve =
            ReadMember("curve", TweenDefaults.curve, TweenDefaults.curve, "curve names no curve; using the default");
        space =
            ReadMember("space", TweenDefaults.space, TweenDefaults.space, "space names no space; using the default");
        useLocal = args.Contains("uselocal") ? (bool)args["uselocal"] : TweenDefaults.useLocal;
        useRealTime = args.Contains("realtime") ? (bool)args["realtime"] : TweenDefaults.useRealTime;
        SelectCurve();
        return true;
    }

    static Hashtable FindRecord(GameObject host)
    {
        for (int i = registry.Count - 1; i >= 0; --i)
            if ((registry[i]["host"] as GameObject) == host)
                return registry[i];
        return null;
    }

    // The value under the key when it is the enumeration itself, else its text read as a member name
    // in any case; numbers are not member names.
    T ReadMember<T>(string key, T missing, T fallback, string warning)
        where T : struct
    {
        if (!args.Contains(key))
            return missing;
        object value = args[key];
        if (value is T)
            return (T)value;
        string text = value != null ? value.ToString() : null;
        if (text != null)
            foreach (string name in Enum.GetNames(typeof(T)))
                if (string.Equals(name, text, StringComparison.OrdinalIgnoreCase))
                    return (T)Enum.Parse(typeof(T), name);
        Debug.LogWarning("Tween " + tweenId + ": " + warning);
        return fallback;
    }

    // The impulse kind computes its own curve; every other kind needs a curve function, so one
    // outside the table eases linearly.
    void SelectCurve()
    {
        curveFn = CurveFor(curve);
        if (curveFn == null && kind != "impulse")
        {
            Debug.LogWarning("Tween " + tweenId + ": curve " + curve + " has no curve function; easing linearly");
            curve = CurveKind.Linear;
            curveFn = CurveFor(curve);
        }
    }

    IEnumerator Start()
    {
        if (isFinished)
            yield break;
        if (delay > 0f)
            yield return StartCoroutine("WaitDelay");
        BeginPass();
    }

    IEnumerator WaitDelay()
    {
        delayStartedAt = Time.time;
        yield return new WaitForSeconds(delay);
        if (resumeAfterDelay)
        {
            resumeAfterDelay = false;
            BeginPass();
        }
    }

    IEnumerator RestartAfterDelay()
    {
        if (delay > 0f)
        {
            delayStartedAt = Time.time;
            yield return new WaitForSeconds(delay);
        }
        isRestart = true;
        BeginPass();
    }

    void ResumeDelay() { StartCoroutine("WaitDelay"); }

    void Update()
    {
        if (isRunning && !usesPhysics)
            Drive();
    }

    void FixedUpdate()
    {
        if (isRunning && usesPhysics)
            Drive();
    }

    // A progress that is not a number (a zero duration on a frame without time) completes the pass.
    void Drive()
    {
        if (isReversed ? progress > 0f : progress < 1f)
            StepFrame();
        else
            CompletePass();
    }

    void LateUpdate()
    {
        if (isRunning && args.Contains("facetarget") && (kind == "travel" || kind == "jitter" || kind == "impulse"))
            ChaseFacing(gameObject, args);
    }

    void OnEnable()
    {
        if (!isPaused)
            return;
        isPaused = false;
        if (delay > 0f)
        {
            resumeAfterDelay = true;
            ResumeDelay();
        }
    }

    void AdvanceClock()
    {
        if (useRealTime)
        {
            float now = Time.realtimeSinceStartup;
            elapsed += now - lastRealTime;
            lastRealTime = now;
        }
        else
            elapsed += Time.deltaTime;
        progress = isReversed ? 1f - elapsed / duration : elapsed / duration;
    }

    // Sends the callback's method name to its receiver. The receiver may destroy anything, this
    // component included, or stop the tween: the caller checks Gone before going on.
    void FireCallback(string key)
    {
        if (!args.Contains(key) || args.Contains("childcopy"))
            return;
        GameObject receiver = gameObject;
        string hostKey = key + "host";
        if (args.Contains(hostKey))
        {
            receiver = args[hostKey] as GameObject;
            if (!receiver)
            {
                if (lostReceivers == null)
                    lostReceivers = new List<string>();
                if (!lostReceivers.Contains(key))
                {
                    lostReceivers.Add(key);
                    Debug.LogWarning("Tween " + tweenId + ": the receiver under " + hostKey + " is gone; " + key +
                                     " is skipped");
                }
                return;
            }
        }
        string method = args[key] as string;
        if (method == null)
        {
            Debug.LogError("Tween " + tweenId + ": " + key + " must name a method");
            isFinished = true;
            isRunning = false;
            Destroy(this);
            return;
        }
        receiver.SendMessage(method, args[key + "arg"], SendMessageOptions.DontRequireReceiver);
    }

    bool Gone
    {
        get {
            return !this || isFinished;
        }
    }

    // A finished tween runs no further step, though the engine destroys it only at the end of the frame.
    void Finish()
    {
        isFinished = true;
        isRunning = false;
        for (int i = registry.Count - 1; i >= 0; --i)
            if ((registry[i]["tweenid"] as string) == tweenId)
            {
                registry.RemoveAt(i);
                break;
            }
        Destroy(this);
    }

    // A new tween of the kind and variant of a running one replaces it, unless every argument but
    // the id is the same, in which case the new one is dropped. A free value ends the check.
    void ResolveConflicts()
    {
        foreach (TweenEngine other in GetComponents(typeof(TweenEngine)))
        {
            if (other.kind == "freeValue")
                return;
            if (!other.isRunning || other.kind != kind)
                continue;
            if (other.variant != variant)
                return;
            if (other.args.Count != args.Count)
            {
                other.Finish();
                return;
            }
            foreach (DictionaryEntry entry in args)
            {
                string key = (string)entry.Key;
                if (!other.args.Contains(key) || (key != "tweenid" && !Equals(entry.Value, other.args[key])))
                {
                    other.Finish();
                    return;
                }
            }
            Finish();
        }
    }
}
