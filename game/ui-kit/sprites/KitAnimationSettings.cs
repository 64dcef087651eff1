using System;
using VarurIzorov;

// What owns a group of animations started from settings records (a transition): it hears each end.
public interface IKitAnimationOwner
{
    void OnAnimEnded(KitAnimation animation);
}

// The serialised settings of one animation of a transition: its mode, timing, repeat flags, easing
// and the values each kind reads.
[Serializable]
public class KitAnimationSettings
{
    [NonSerialized]
    IKitAnimationOwner owner;
    public string clipName = "";
    public KitAnimation.ANIM_MODE mode = KitAnimation.ANIM_MODE.To;
    public float delay;
    public float duration;
    public bool pingPong;
    public bool restartOnRepeat;
    public bool repeatDelay;
    public int easing;
    public Color color = Color.white;
    public Color color2 = Color.white;
    public Vector3 vec;
    public Vector3 vec2;
    public Vector3 vec3;
    public float floatVal;
    public float floatVal2;

    public KitAnimationSettings(IKitAnimationOwner owner) { this.owner = owner; }

    // The transition the record belongs to; it hears the ends of the animations started from it.
    public IKitAnimationOwner Owner
    {
        get {
            return owner;
        }
        set {
            owner = value;
        }
    }

    // What every animation started from the record calls when it ends: its owner's handler.
    public KitAnimation.CompletionDelegate OwnerEndHandler()
    {
        return owner != null ? new KitAnimation.CompletionDelegate(owner.OnAnimEnded) : null;
    }

    public void Copy(KitAnimationSettings source)
    {
        clipName = source.clipName;
        mode = source.mode;
        delay = source.delay;
        duration = source.duration;
        pingPong = source.pingPong;
        restartOnRepeat = source.restartOnRepeat;
        repeatDelay = source.repeatDelay;
        easing = source.easing;
        color = source.color;
        color2 = source.color2;
        vec = source.vec;
        vec2 = source.vec2;
        vec3 = source.vec3;
        floatVal = source.floatVal;
        floatVal2 = source.floatVal2;
    }
}
