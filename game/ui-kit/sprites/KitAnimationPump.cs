using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Steps every running KitAnimation once a frame on real time since start-up times its own time
// scale, so the game's time scale does not touch them and a paused application's span is left
// out; keeps idle animations pooled by kind, and stops, ends, pauses or clears running ones.
public class KitAnimationPump : MonoBehaviour
{
    const string ObjectName = "KitAnimationPump";

    static KitAnimationPump instance;
    static Dictionary<KitAnimation.ANIM_TYPE, KitLinkedList<KitAnimation>> pools =
        new Dictionary<KitAnimation.ANIM_TYPE, KitLinkedList<KitAnimation>>();
    static KitLinkedList<KitAnimation> running = new KitLinkedList<KitAnimation>();
    static bool pumpIsRunning;
    static bool pumpStopped = true;
    static float timeScale = 1.0f;
    static float lastTime;
    static float now;
    static float deltaTime;
    static float pauseTime;

    public static KitAnimationPump Instance
    {
        get {
            if (instance == null)
                instance = (KitAnimationPump) new GameObject(ObjectName).AddComponent(typeof(KitAnimationPump));
            return instance;
        }
    }

    public static bool Exists
    {
        get {
            return instance != null;
        }
    }

    // Never negative; a time scale that is not a number stops the animations where they are.
    public static float TimeScale
    {
        get {
            return timeScale;
        }
        set {
            timeScale = float.IsNaN(value) ? 0 : Mathf.Max(0, value);
        }
    }

    public int AnimationCount
    {
        get {
            return running.Count;
        }
    }

    public static void ReturnToPool(KitAnimation anim)
    {
        anim.ClearData();
        KitLinkedList<KitAnimation> pool;
        if (!pools.TryGetValue(anim.Type, out pool))
        {
            pool = new KitLinkedList<KitAnimation>();
            pools.Add(anim.Type, pool);
        }
        pool.Add(anim);
        anim.ResetDefaults();
    }

    // An idle animation of the kind, from its pool or new; none for a kind the kit does not have.
    public KitAnimation GetAnimation(KitAnimation.ANIM_TYPE type)
    {
        KitLinkedList<KitAnimation> pool;
        if (pools.TryGetValue(type, out pool) && pool.Head != null)
        {
            KitAnimation anim = pool.Head;
            pool.Remove(anim);
            return anim;
        }
        return CreateAnimation(type);
    }

    public KitAnimation CreateAnimation(KitAnimation.ANIM_TYPE type)
    {
        switch (type)
        {
        case KitAnimation.ANIM_TYPE.PlayClip: return new KitPlayClip();
        case KitAnimation.ANIM_TYPE.FadeSprite: return new KitFadeSprite();
        case KitAnimation.ANIM_TYPE.FadeVolume: return new KitFadeVolume();
        case KitAnimation.ANIM_TYPE.FadePitch: return new KitFadePitch();
        case KitAnimation.ANIM_TYPE.FadeMaterial: return new KitFadeMaterial();
        case KitAnimation.ANIM_TYPE.FadeSpriteAlpha: return new KitFadeSpriteAlpha();
        case KitAnimation.ANIM_TYPE.FadeText: return new KitFadeText();
        case KitAnimation.ANIM_TYPE.FadeTextAlpha: return new KitFadeTextAlpha();
        case KitAnimation.ANIM_TYPE.Translate: return new KitTranslation();
        case KitAnimation.ANIM_TYPE.Scale: return new KitScaleAnimation();
        case KitAnimation.ANIM_TYPE.TranslateScreen: return new KitTranslateScreen();
        case KitAnimation.ANIM_TYPE.RotateEuler: return new KitRotateEuler();
        case KitAnimation.ANIM_TYPE.Rotate: return new KitRotation();
        case KitAnimation.ANIM_TYPE.PunchPosition: return new KitPunchPosition();
        case KitAnimation.ANIM_TYPE.PunchScale: return new KitPunchScale();
        case KitAnimation.ANIM_TYPE.PunchRotation: return new KitPunchRotation();
        case KitAnimation.ANIM_TYPE.CrashPosition: return new KitCrashPosition();
        case KitAnimation.ANIM_TYPE.ShakePosition: return new KitShakePosition();
        case KitAnimation.ANIM_TYPE.ShakeRotation: return new KitShakeRotation();
        case KitAnimation.ANIM_TYPE.SmoothShakePosition: return new KitSmoothShakePosition();
        case KitAnimation.ANIM_TYPE.SmoothShakeRotation: return new KitSmoothShakeRotation();
        default: return null;
        }
    }

    // Starts each animation of a transition from its settings record: the colour kinds once per
    // further subject, every kind once on the main subject. An animation that cannot start on its
    // subject goes back to its pool; one that keeps running occupies one of the transition's nodes.
    public void RunTransition(KitTransition transition)
    {
        KitAnimation.ANIM_TYPE[] types = transition.animationTypes;
        KitAnimationSettings[] settings = transition.animationSettings;
        if (types == null || settings == null)
            return;
        for (int i = 0; i < types.Length && i < settings.Length; ++i)
        {
            KitAnimation.ANIM_TYPE type = types[i];
            List<GameObject> others = transition.SubSubjects;
            if (IsColourKind(type) && others != null)
                for (int s = 0; s < others.Count; ++s)
                    StartForTransition(transition, type, settings[i], others[s]);
            if (transition.MainSubject != null)
                StartForTransition(transition, type, settings[i], transition.MainSubject);
        }
    }

    static bool IsColourKind(KitAnimation.ANIM_TYPE type)
    {
        return type == KitAnimation.ANIM_TYPE.FadeSprite || type == KitAnimation.ANIM_TYPE.FadeMaterial ||
               type == KitAnimation.ANIM_TYPE.FadeText || type == KitAnimation.ANIM_TYPE.FadeSpriteAlpha ||
               type == KitAnimation.ANIM_TYPE.FadeTextAlpha;
    }

    void StartForTransition(KitTransition transition, KitAnimation.ANIM_TYPE type, KitAnimationSettings settings,
                            GameObject subject)
    {
        KitAnimation anim = GetAnimation(type);
        if (anim == null || settings == null)
            return;
        settings.Owner = transition;
        if (!anim.Start(subject, settings))
        {
            ReturnToPool(anim);
            return;
        }
        if (!anim.running)
            return;
        LinkedItemBox<KitAnimation> node = transition.ClaimNode();
        node.value = anim;
        anim.Data = node;
    }

    public void Add(KitAnimation anim)
    {
        if (!anim.running)
        {
            running.Add(anim);
            anim.running = true;
        }
        StartPump();
    }

    public void StartPump()
    {
        if (pumpIsRunning || !gameObject.active)
            return;
        pumpIsRunning = true;
        StartCoroutine(StartPumpWhenIdle());
    }

    public void StopAnimation(KitAnimation anim) { StopAnimation(anim, false); }

    public void StopAnimation(KitAnimation anim, bool jumpToEnd)
    {
        if (!anim.running)
            return;
        if (jumpToEnd)
            anim.End();
        else
            anim.Stop();
        running.Remove(anim);
        ReturnToPool(anim);
    }

    // The scale a transform settles at: the end of a scale animation running on it, else its own.
    public static Vector3 SettledScale(Transform t)
    {
        Vector3 scale = t.localScale;
        if (instance == null || running.Empty)
            return scale;
        GameObject subject = t.gameObject;
        Walk(anim => anim.running && anim.Type == KitAnimation.ANIM_TYPE.Scale && anim.GetSubject() == (object)subject,
             anim => scale = ((KitScaleAnimation)anim).Goal);
        return scale;
    }

    public void StopAnimations(object subject) { StopAnimations(subject, false); }

    public void EndAnimations(object subject) { StopAnimations(subject, true); }

    public void StopAnimations(object subject, bool jumpToEnd)
    {
        Walk(anim => anim.running && anim.GetSubject() == subject, anim => StopAnimation(anim, jumpToEnd));
    }

    public void StopAnimations(object subject, KitAnimation.ANIM_TYPE type, bool jumpToEnd)
    {
        Walk(anim => anim.running && anim.Type == type && anim.GetSubject() == subject,
             anim => StopAnimation(anim, jumpToEnd));
    }

    // No delegate is called.
    public void ClearAnimations(object subject)
    {
        Walk(anim => anim.running && anim.GetSubject() == subject, ClearOne);
    }

    public void ClearAll(int unused)
    {
        if (running != null)
            Walk(anim => true, ClearOne);
    }

    public void EndAll() { Walk(anim => anim.running, anim => anim.CompleteNow()); }

    public void StopAll() { Walk(anim => anim.running, anim => anim.Cancel()); }

    public void PauseAll() { Walk(anim => true, anim => anim.Paused = true); }

    public void UnpauseAll() { Walk(anim => true, anim => anim.Paused = false); }

    static void ClearOne(KitAnimation anim)
    {
        anim.Clear();
        running.Remove(anim);
        ReturnToPool(anim);
    }

    // The cursor stays on the following animation when the action removes the one under it.
    static void Walk(System.Predicate<KitAnimation> matches, System.Action<KitAnimation> action)
    {
        LinkedListCursor<KitAnimation> cursor = running.GetCursor();
        while (!cursor.Done)
        {
            KitAnimation anim = cursor.Current;
            if (matches(anim))
            {
                action(anim);
                if (cursor.Current == anim)
                    cursor.Next();
            }
            else
            {
                cursor.Next();
            }
        }
        cursor.End();
    }

    void Awake()
    {
        pools = new Dictionary<KitAnimation.ANIM_TYPE, KitLinkedList<KitAnimation>>();
        running = new KitLinkedList<KitAnimation>();
        pumpIsRunning = false;
        pumpStopped = true;
        timeScale = 1.0f;
    }

    void OnDestroy()
    {
        if (instance != this)
            return;
        pools = new Dictionary<KitAnimation.ANIM_TYPE, KitLinkedList<KitAnimation>>();
        running = new KitLinkedList<KitAnimation>();
        instance = null;
        pumpIsRunning = false;
    }

    void OnApplicationPause(bool paused)
    {
        if (paused)
            pauseTime = Time.realtimeSinceStartup;
        else
            lastTime += Time.realtimeSinceStartup - pauseTime;
    }

    IEnumerator StartPumpWhenIdle()
    {
        while (!pumpStopped)
            yield return null;
        StartCoroutine(PumpLoop());
    }

    IEnumerator PumpLoop()
    {
        KitLinkedList<KitAnimation> walked = running;
        LinkedListCursor<KitAnimation> cursor = walked.GetCursor();
        lastTime = Time.realtimeSinceStartup;
        pumpStopped = false;
        while (pumpIsRunning)
        {
            now = Time.realtimeSinceStartup;
            deltaTime = (float)(((double)now - lastTime) * timeScale);
            lastTime = now;
            for (cursor.Begin(walked); !cursor.Done;)
            {
                KitAnimation anim = cursor.Current;
                if (anim.Step(deltaTime))
                {
                    cursor.Next();
                    continue;
                }
                walked.Remove(anim);
                ReturnToPool(anim);
            }
            yield return null;
        }
        pumpStopped = true;
    }
}
