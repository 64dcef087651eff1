using System.Collections;
using VarurIzorov;

// What the sprite animation driver steps.
public interface IDrivenSprite
{
    bool StepFrames(float elapsed);
    IDrivenSprite PrevDriven { get; set; }
    IDrivenSprite NextDriven { get; set; }
}

// Steps every sprite that plays a frame animation once a frame, by the real time since the last
// step times a speed factor, so that frame animations run on while the game's time scale is 0. The
// sprites carry the list's links; the newest comes first. A game pause is booked as an application
// pause, but the sprites run on through it: the pause's start follows each step, so the step after
// it is never shortened and never negative.
public class SpriteAnimationDriver : MonoBehaviour
{
    const string ObjectName = "SpriteAnimationDriver";

    static SpriteAnimationDriver instance;
    static IDrivenSprite firstSprite;
    static IDrivenSprite walkCursor;
    static IDrivenSprite walkNext;
    static float speedFactor = 1;
    static float previousRealTime;
    static float currentRealTime;
    static float stepTime;
    static float pauseStartTime;
    static bool paused;
    static bool loopRequested;
    static bool loopStopped = true;

    public static SpriteAnimationDriver Instance
    {
        get {
            if (instance == null)
                instance =
                    (SpriteAnimationDriver) new GameObject(ObjectName).AddComponent(typeof(SpriteAnimationDriver));
            return instance;
        }
    }

    public static IDrivenSprite FirstSprite
    {
        get {
            return firstSprite;
        }
    }
    public static bool LoopRequested
    {
        get {
            return loopRequested;
        }
    }
    public static float SpeedFactor
    {
        get {
            return speedFactor;
        }
        set {
            speedFactor = Mathf.Max(0, value);
        }
    }

    public static void Register(IDrivenSprite sprite)
    {
        if (firstSprite == null)
        {
            firstSprite = sprite;
            Instance.StartLoop();
            return;
        }
        sprite.NextDriven = firstSprite;
        firstSprite.PrevDriven = sprite;
        firstSprite = sprite;
    }

    public static void Unregister(IDrivenSprite sprite)
    {
        IDrivenSprite previous = sprite.PrevDriven, next = sprite.NextDriven;
        if (sprite == firstSprite)
        {
            firstSprite = next;
            if (next != null)
                next.PrevDriven = null;
        }
        else if (next != null)
        {
            if (previous != null)
                previous.NextDriven = next;
            next.PrevDriven = previous;
        }
        else if (previous != null)
        {
            previous.NextDriven = null;
        }
        if (walkNext == sprite)
            walkNext = next;
        sprite.NextDriven = null;
        sprite.PrevDriven = null;
    }

    public void StartLoop()
    {
        if (loopRequested)
            return;
        loopRequested = true;
        StartCoroutine(LoopStarter());
    }

    void Awake()
    {
        speedFactor = 1;
        paused = false;
        loopRequested = false;
        loopStopped = true;
        instance = this;
    }

    void OnApplicationPause(bool pause)
    {
        if (pause && !paused)
            pauseStartTime = Time.realtimeSinceStartup;
        else if (!pause && paused)
            previousRealTime += Time.realtimeSinceStartup - pauseStartTime;
        paused = pause;
    }

    void OnDestroy()
    {
        firstSprite = walkCursor = walkNext = null;
        if (instance == this)
            instance = null;
    }

    IEnumerator LoopStarter()
    {
        while (!loopStopped)
            yield return null;
        StartCoroutine(StepLoop());
    }

    IEnumerator StepLoop()
    {
        previousRealTime = Time.realtimeSinceStartup;
        loopStopped = false;
        while (loopRequested)
        {
            if (!paused && Time.timeScale == 0)
                instance.OnApplicationPause(true);
            else if (paused && Time.timeScale != 0)
                instance.OnApplicationPause(false);
            yield return null;
            currentRealTime = Time.realtimeSinceStartup;
            stepTime = (float)(((double)currentRealTime - previousRealTime) * speedFactor);
            previousRealTime = currentRealTime;
            if (paused)
                pauseStartTime = currentRealTime;
            for (walkCursor = firstSprite; walkCursor != null; walkCursor = walkNext)
            {
                walkNext = walkCursor.NextDriven;
                walkCursor.StepFrames(stepTime);
            }
        }
        loopStopped = true;
    }
}
