using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using Random = VarurIzorov.Random;

// Scenery that opens when the local player's character walks up to it: it plays its opening clip
// once, switches its idle effect off, tells the server and plays a sound; where this device runs
// combat it may close again after a while. The server's activation answer opens it too.
public class ActivatedObject : ActorController, INetGate
{
    const string ReopenRoutine = "CloseLater";
    const string OpenedFormat = "{0} opens";

    public List<AudioClip> activateSounds = new List<AudioClip>();
    public AnimationClip openClip;
    public Transform localPlayer;
    public int reopenDelay;
    public bool opened;
    public float activationRadius;
    public float checkTimer;
    bool started;

    void Start()
    {
        if (started)
            return;
        started = true;
        InitActor();
    }

    public override void InitActor()
    {
        if (openClip != null)
            openClip.wrapMode = WrapMode.ClampForever;
        if (collider != null)
        {
            Vector3 size = collider.bounds.size;
            activationRadius = Mathf.Max(size.x, size.z) + 1.0f;
        }
    }

    void Update()
    {
        if (activationRadius < 0.01f || opened)
            return;
        checkTimer -= Time.deltaTime;
        if (checkTimer > 0.01f)
            return;
        CharacterRegistry registry = CharacterRegistry.Instance;
        localPlayer = registry != null ? registry.GetLocalCharacter() : null;
        if (localPlayer == null)
        {
            checkTimer = 4f;
            return;
        }
        float d2 = (transform.position - localPlayer.position).sqrMagnitude;
        if (d2 >= activationRadius * activationRadius)
        {
            checkTimer = d2 <= 625f ? 0.4f : 3f;
            return;
        }
        if (!Activate(localPlayer))
            return;
        NetManager net = NetManager.Instance;
        if (net != null)
            net.SendMobEvent((uint)actorId, 0);
        if (activateSounds.Count > 0)
            PlaySound(activateSounds[Random.Range(0, activateSounds.Count)], 1.0f);
    }

    public bool IsOpened() { return opened; }

    public void SetIdleEffects(bool on)
    {
        var idle = GetComponent<EffectComponentBase>();
        if (idle != null)
            idle.enabled = on;
        if (particleEmitter != null)
            particleEmitter.enabled = on;
        if (renderer != null)
            renderer.enabled = on;
    }

    AnimationState OpenState() { return openClip != null && animation != null ? animation[openClip.name] : null; }

    public virtual void Close()
    {
        if (!opened)
            return;
        opened = false;
        AnimationState clip = OpenState();
        if (clip != null)
        {
            clip.speed = -1.0f;
            clip.time = clip.length;
            animation.Play(openClip.name);
        }
        SetIdleEffects(true);
    }

    public virtual void SetOpened()
    {
        opened = true;
        AnimationState clip = OpenState();
        if (clip != null)
        {
            clip.speed = 1.0f;
            clip.time = clip.length - 0.01f;
            animation.Play(openClip.name);
        }
        SetIdleEffects(false);
    }

    public virtual bool Activate(Transform other)
    {
        if (opened)
            return false;
        opened = true;
        AnimationState clip = OpenState();
        if (clip != null)
        {
            clip.time = 0f;
            clip.speed = 1.0f;
            animation.Play(openClip.name);
        }
        SetIdleEffects(false);
        GameLog.Log(string.Format(OpenedFormat, name));
        if (IsLocalCombat() && reopenDelay > 0)
            StartCoroutine(ReopenRoutine);
        return true;
    }

    bool INetGate.Activate(ActorController activator)
    {
        return Activate(activator != null ? activator.transform : null);
    }

    IEnumerator CloseLater()
    {
        yield return new WaitForSeconds(reopenDelay);
        Close();
    }
}
