using System;
using System.Collections;
using VarurIzorov;
using Object = VarurIzorov.Object;
using Random = VarurIzorov.Random;

public delegate void ActorInitializedHandler(Transform actor);
public delegate void ActorStateChangedHandler(Component subject);

// Every fighting figure derives from this component: the player's character, other players'
// characters, monsters and a few combat objects. It owns the state, the vitals, the faction, the
// tinted renderers, the effects and markers on the model, the weapon bones, the see-through look
// while the camera's view is blocked, sounds and ground probes. Hits, damage and status effects
// are in ActorControllerHits.cs. It talks to the camera's CameraFollow, the combat-effect
// resources, the sound objects, the action data and the screen's hud (ActorScene.Hud).
public partial class ActorController : MonoBehaviour
{
    public static readonly Color RedDotColor = Color.red;
    public static readonly Color SlowColor = new Color(0.5294118f, 0.9450980f, 1.0f, 1f);
    public static readonly Color GreenDotColor = new Color(0.4078431f, 0.6352941f, 0.2666667f, 1f);

    public static readonly int[] LayerNumbers = { 1, 8, 9, 13, 20, 10, 11, 14, 16, 17, 18, 21, 22, 23, 24 };
    public static readonly int[] LayerMasks = MasksOf(LayerNumbers);
    public static readonly int GroundMask = 1 << 10;
    public static readonly int UiLayerMask = 1 << 11;
    public static readonly int[] ObstacleMasks = MasksOf(new[] { 16, 17, 22, 24 });
    public static readonly int OccluderMask = 1 << 23;
    public static readonly int HittableLayersMask = (1 << 8) | (1 << 13) | (1 << 20);
    public static readonly int Mask11And18 = (1 << 11) | (1 << 18);
    public const int MaxCachedRenderers = 5;
    // The layer of the characters' own models.
    public const int CharacterLayer = 8;

    // The two town levels, where nothing hides an actor from the camera.
    public static readonly string[] TownLevelNames = { "Town", "TownNight" };
    const string FootstepFunction = "OnFootstep";
    const string OcclusionCheckRoutine = "OcclusionCheck";
    const string AttachedEffectTag = "AttachedEffect";
    const string GlowColourProperty = "_GlowColor";
    const string GlowRimColourProperty = "_GlowRimColor";
    const string GlowStrengthProperty = "_GlowStrength";
    const float WeaponEffectHeight = 3.6f;
    const float FootstepVolume = 0.4f;

    public ActorMotionConfig motion = new ActorMotionConfig();
    public RootMotionExtractor rootMotion;
    public Transform target;
    public Transform lastAttacker;
    public GameObject effectRoot;
    public HitPower basePower = new HitPower();
    public CameraFollow cameraFollow;
    public Transform[] cachedRenderers = new Transform[MaxCachedRenderers];
    public Material[] cachedMaterials = new Material[MaxCachedRenderers];
    public Color[] cachedColors = new Color[MaxCachedRenderers];
    public Transform[] hitEffects = new Transform[0];
    public IActorHud hud;
    public Transform slowMarker;
    public Transform redDotMarker;
    public Transform greenDotMarker;
    public Transform extraEffect;
    public Transform detailObject;
    public Transform buffEffect0;
    public Transform buffEffect1;
    public Transform buffEffect2;
    // The hands the equipment view puts the weapon models in.
    public Transform rightHand;
    public Transform leftHand;
    public Transform weaponBone1;
    public Transform weaponBone2;
    public Material weaponMaterial;
    public Transform weaponEffect1;
    public Transform weaponEffect2;
    public HitInfo currentHit = new HitInfo();
    public AudioClip[] voiceClips = new AudioClip[0];
    // The run clip's footsteps, both feet alike.
    public AudioClip footstepClip;
    public DotStatus dotStatus = new DotStatus();
    public Hashtable pushes = new Hashtable();
    ActorInitializedHandler initializedHandlers;
    ActorStateChangedHandler stateChangedHandlers;
    public ActorState state = ActorState.Idle;
    public bool ghostsFollow;
    public bool pinRoot;
    public bool stopAtTarget;
    bool rootPinTold;
    public bool statusTintActive;
    public float animSpeedScale = 1.0f;
    public float slowTimer;
    public float moveSpeedScale = 1.0f;
    public bool invulnerable;
    public bool flinching;
    public bool hasActionData;
    public int actorId;
    public int faction;
    public int raceId;
    public Vector3 groundedPosition = Vector3.zero;
    public Vector3 savedPosition = Vector3.zero;
    public float maxHp;
    public float hp;
    public float maxMp;
    public float mp;
    public bool occludedLookOn;
    public float occlusionCheckInterval = 0.3f;
    public Color occludedColor = Color.white;
    public float criticalChance = 0.25f;
    public float flashDuration = 0.6f;
    public Color flashColor = Color.white;
    public float flashIntensity = 1.0f;
    public int hitEffectIndexA = -1;
    public int hitEffectIndexB = -1;
    public bool queuedFlag;
    public int queuedId;
    public Color damageTextColor = Color.white;
    public int weaponEffectKind;
    public float footstepTime1;
    public float footstepTime2;
    public bool knockbackActive;
    // A character's name as its player chose it; labels show it escaped.
    public string displayName = "";

    static int[] MasksOf(int[] layers)
    {
        var masks = new int[layers.Length];
        for (int i = 0; i < layers.Length; i++)
            masks[i] = 1 << layers[i];
        return masks;
    }

    public event ActorInitializedHandler initialized
    {
        add { initializedHandlers = (ActorInitializedHandler)Delegate.Combine(initializedHandlers, value); }
        remove { initializedHandlers = (ActorInitializedHandler)Delegate.Remove(initializedHandlers, value); }
    }

    public event ActorStateChangedHandler stateChanged
    {
        add { stateChangedHandlers = (ActorStateChangedHandler)Delegate.Combine(stateChangedHandlers, value); }
        remove { stateChangedHandlers = (ActorStateChangedHandler)Delegate.Remove(stateChangedHandlers, value); }
    }

    public void SetStateChangedHandlerIfNone(ActorStateChangedHandler handler)
    {
        if (stateChangedHandlers == null)
            stateChangedHandlers = handler;
    }

    public Transform Target
    {
        get {
            return target;
        }
    }

    public int WeaponEffectKind
    {
        set {
            weaponEffectKind = value;
        }
    }

    // The overridable operations, in their slot order.

    public virtual void RefreshEquipmentVisuals(bool inShop) {}

    public virtual void ApplyItemEffect(TolvarItemDef.ItemData item, float elapsed) {}

    // Advances an item effect's timer by the frame; true once the effect has run its duration.
    protected static bool EffectRanOut(TolvarItemDef.ItemData item, ref float elapsed)
    {
        if (item == null)
            return false;
        elapsed += Time.deltaTime;
        return elapsed > item.EffectDuration;
    }

    // How strong an item's effect is: the top of its value range, in percent.
    protected static float ItemPercent(TolvarItemDef.ItemData item)
    {
        return item.ValueRange != null ? item.ValueRange.Max : 0f;
    }

    // The bone a skill is cast from, the actor itself where the model lacks it.
    protected Transform SkillBone(SkillMotionData skill)
    {
        Transform bone = skill.handBone == 0 ? weaponBone1 : weaponBone2;
        return bone != null ? bone : transform;
    }

    // The skill's hand effect, held at the bone while the skill charges; null when it has none.
    protected Transform AttachHandEffect(SkillMotionData skill, Transform bone)
    {
        if (skill.handEffect == null)
            return null;
        var hand = (Transform)Instantiate(skill.handEffect, bone.position, bone.rotation);
        hand.parent = bone;
        hand.localPosition = Vector3.zero;
        hand.localRotation = Quaternion.identity;
        return hand;
    }

    public virtual void RememberPosition() {}

    public virtual HitPower GetHitPower(int actionIndex) { return new HitPower(basePower.flinch, basePower.knockdown); }

    public virtual void UpdatePotionSlot(int itemId, int count, bool startCooldown) {}

    public virtual void RestoreMp(float amount) { mp = Mathf.Min(mp + amount, maxMp); }

    public virtual void RestoreHp(float amount) { hp = Mathf.Min(hp + amount, maxHp); }

    // Back to the state of a fresh spawn, for reuse.
    public virtual void ResetActor()
    {
        state = ActorState.Idle;
        StopAllCoroutines();
        if (animation != null)
            animation.Stop();
        for (int i = 0; i < MaxCachedRenderers; i++)
            if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                cachedRenderers[i].renderer.material.color = cachedColors[i];
        HideAllEffects();
        flinching = false;
        invulnerable = false;
        statusTintActive = false;
        knockbackActive = false;
        slowTimer = 0f;
        animSpeedScale = 1f;
        moveSpeedScale = 1f;
        pushes.Clear();
        StartCoroutine(OcclusionCheckRoutine);
    }

    public virtual void PlayRandomVoice(int seed)
    {
        if (!IsMoving() || voiceClips == null || voiceClips.Length == 0)
            return;
        PlaySound(voiceClips[Math.Abs(seed % voiceClips.Length)], 0.5f);
    }

    public virtual void SetQueuedAction(int id)
    {
        queuedFlag = false;
        queuedId = id;
    }

    public virtual void SetMp(int x, int mp) { this.mp = mp; }

    public virtual void InitVitals(int maxHp, int maxMp)
    {
        state = ActorState.Idle;
        hp = this.maxHp = maxHp;
        mp = this.maxMp = maxMp;
    }

    public virtual bool IsHittable() { return !invulnerable; }

    public virtual bool IsHostileTo(ActorController other)
    {
        return other != null && other.faction != faction && state != ActorState.Dead;
    }

    public virtual void OnTwoArgHook(object a, object b) {}

    public virtual void MoveTo(Vector3 destination) {}

    public virtual bool IsTargetable() { return state != ActorState.Dead && cachedRenderers.Length > 0; }

    public virtual void RaiseStateEvent(Component subject, object unused)
    {
        if (stateChangedHandlers != null)
            stateChangedHandlers(subject);
    }

    // Called once by the subclasses' start-up.
    public virtual void InitActor()
    {
        if (initializedHandlers != null)
            initializedHandlers(transform);
        if (motion == null || motion.idleClip == null || motion.runClip == null)
        {
            GameLog.LogError("Actor " + actorId + " (" + name + ") has no idle or run clip");
            return;
        }
        motion.idleClip.wrapMode = WrapMode.Loop;
        motion.runClip.wrapMode = WrapMode.Loop;
        if (motion.loopClip3 != null)
            motion.loopClip3.wrapMode = WrapMode.Loop;
        Camera main = Camera.main;
        cameraFollow = main != null ? main.GetComponent<CameraFollow>() : null;
        if (cameraFollow == null)
            GameLog.LogError("The main camera has no camera follow for actor " + name);
        CacheRenderers();
        AddFootstepEvent(0, footstepTime1);
        AddFootstepEvent(1, footstepTime2);
        rootMotion = GetComponent<RootMotionExtractor>();
        if (rootMotion != null)
        {
            rootMotion.applyToRoot = false;
            rootMotion.mode = 1;
            rootMotion.Setup();
        }
        CombatEffectResources resources = CombatEffectResources.Instance;
        if (resources != null && resources.seeThroughMaterial != null)
            occludedColor = resources.seeThroughMaterial.color;
        StartCoroutine(OcclusionCheckRoutine);
        if (ActorScene.Hud == null)
        {
            GameLog.LogError("No game screen for actor " + name);
            return;
        }
        hud = ActorScene.Hud;
    }

    void AddFootstepEvent(int foot, float time)
    {
        var footstep = new AnimationEvent();
        footstep.time = time;
        footstep.functionName = FootstepFunction;
        footstep.intParameter = foot;
        footstep.messageOptions = SendMessageOptions.DontRequireReceiver;
        motion.runClip.AddEvent(footstep);
    }

    public virtual void CacheRenderers()
    {
        Component[] renderers = GetComponentsInChildren(typeof(Renderer));
        int count = Math.Min(renderers.Length, MaxCachedRenderers);
        for (int i = 0; i < count; i++)
        {
            var found = (Renderer)renderers[i];
            cachedRenderers[i] = found.transform;
            cachedMaterials[i] = found.material;
            cachedColors[i] = cachedMaterials[i].color;
        }
    }

    public virtual void HideEffects(object unused) { HideAllEffects(); }

    public virtual void ForgetActor(ActorController other) {}

    public virtual void Die()
    {
        StopAllCoroutines();
        state = ActorState.Dead;
    }

    // State groups.

    public bool IsAttacking() { return state == ActorState.Attack || state == ActorState.AttackSpecial; }

    public bool IsReactingToHit() { return state == ActorState.HitLight || state == ActorState.HitHeavy; }

    public bool IsInHeavyHit() { return state == ActorState.HitHeavy; }

    public bool IsDead() { return state == ActorState.Dead; }

    public bool IsIdleOrRunning() { return state == ActorState.Idle || state == ActorState.Run; }

    public bool IsMoving() { return state == ActorState.Walk || state == ActorState.Run; }

    // Keeps the model over its actor: a root bone that moves the body stays at the actor's centre,
    // else the bone given, if any; each keeps its animated height.
    protected void PinModel(Transform otherwise)
    {
        if (motion.useRootMotion && motion.rootBone != null)
            TellRootPinned(PinFlat(motion.rootBone));
        else if (otherwise != null)
            PinFlat(otherwise);
    }

    public const string RootPinnedFormat = "{0}'s model is held over it: its root bone was {1:F2} aside";

    // Once an actor, the first time a clip moved its root bone away.
    void TellRootPinned(float aside)
    {
        if (rootPinTold || aside < 0.01f)
            return;
        rootPinTold = true;
        GameLog.Log(string.Format(RootPinnedFormat, name, aside));
    }

    // The actor itself is never pinned: a root motion whose root or bone falls back to the actor's
    // own transform would put the actor at its parent's centre. Returns how far the bone was aside.
    float PinFlat(Transform pinned)
    {
        if (pinned == transform)
            return 0f;
        Vector3 local = pinned.localPosition;
        pinned.localPosition = new Vector3(0f, local.y, 0f);
        return new Vector2(local.x, local.z).magnitude;
    }

    public bool IsAllyOfLocalPlayer()
    {
        Transform local = CharacterRegistry.Instance.GetLocalCharacter();
        if (local == null)
            return false;
        var player = local.GetComponent<PlayerCharacterController>();
        return player != null && player.faction == faction;
    }

    public void QueueAction()
    {
        queuedFlag = true;
        queuedId = -1;
    }

    public void ClearQueuedAction()
    {
        queuedFlag = false;
        queuedId = -1;
    }

    // 0 for hp means full. The character registry calls it when it creates a character.
    public void RestoreVitals(uint hp, uint mp)
    {
        if (hp == 0)
        {
            hp = (uint)Mathf.Max(0f, maxHp);
            mp = (uint)Mathf.Max(0f, maxMp);
        }
        this.hp = Mathf.Min(hp, maxHp);
        this.mp = Mathf.Min(mp, maxMp);
        savedPosition = transform.position;
    }

    // Effects and markers.

    public void HideAllEffects()
    {
        if (hitEffects != null)
            foreach (Transform effect in hitEffects)
                if (effect != null)
                    effect.gameObject.SetActiveRecursively(false);
        SetEmittersActive(false);
        HideStatusMarkers();
        HideBuffEffects();
        if (extraEffect != null)
            extraEffect.gameObject.SetActiveRecursively(false);
    }

    public void SetEmittersActive(bool on)
    {
        if (effectRoot == null)
            return;
        foreach (ParticleEmitter emitter in effectRoot.GetComponentsInChildren<ParticleEmitter>())
            emitter.emit = on;
        foreach (ParticleSystem system in effectRoot.GetComponentsInChildren<ParticleSystem>())
        {
            if (on)
                system.Play(true);
            else
                system.Stop();
        }
    }

    public void GetEffectDuration(GameObject root, ref float longest)
    {
        foreach (ParticleEmitter emitter in root.GetComponentsInChildren<ParticleEmitter>())
        {
            emitter.ClearParticles();
            emitter.Emit();
            longest = Mathf.Max(longest, emitter.maxEnergy);
        }
        foreach (ParticleSystem system in root.GetComponentsInChildren<ParticleSystem>())
        {
            system.Clear(true);
            system.Play(true);
            longest = Mathf.Max(longest, system.duration);
        }
    }

    public void HideStatusMarkers()
    {
        Deactivate(slowMarker);
        Deactivate(redDotMarker);
        Deactivate(greenDotMarker);
    }

    public void HideBuffEffects()
    {
        Deactivate(buffEffect0);
        Deactivate(buffEffect1);
        Deactivate(buffEffect2);
    }

    static void Deactivate(Transform thing)
    {
        if (thing != null)
            thing.gameObject.SetActiveRecursively(false);
    }

    public void ShowBuffEffect(int kind, bool on)
    {
        Transform effect = kind == 0 ? buffEffect0 : kind == 1 ? buffEffect1 : kind == 2 ? buffEffect2 : null;
        if (effect == null)
            return;
        effect.gameObject.SetActiveRecursively(on);
        if (!on)
            return;
        foreach (ParticleSystem system in effect.GetComponentsInChildren<ParticleSystem>())
        {
            system.Clear(true);
            system.Play(true);
        }
    }

    // Markers shown together stand side by side.
    public void PlaceStatusMarker(Transform marker)
    {
        if (marker == null)
            return;
        int shown = 0;
        foreach (Transform other in new[] { slowMarker, redDotMarker, greenDotMarker })
            if (other != null && other != marker && other.gameObject.active)
                shown++;
        Vector3 local = marker.localPosition;
        local.x = shown == 0 ? 0.3f : shown == 1 ? -0.3f : 0.9f;
        marker.localPosition = local;
    }

    public void SetRenderersVisible(bool on)
    {
        foreach (Renderer found in GetComponentsInChildren<Renderer>())
            found.enabled = on;
    }

    // The camera's view of the actor is checked now and then, not every frame.
    IEnumerator OcclusionCheck()
    {
        while (true)
        {
            Camera main = Camera.main;
            if (main != null && collider != null)
            {
                Vector3 from = main.transform.position;
                Vector3 centre = collider.bounds.center;
                Vector3 towards = centre - from;
                RaycastHit hit;
                SetOccludedLook(Physics.Raycast(from, towards, out hit, towards.magnitude, OccluderMask));
            }
            yield return new WaitForSeconds(occlusionCheckInterval);
        }
    }

    public void StopOcclusionCheckInLevels()
    {
        if (Array.IndexOf(TownLevelNames, Application.loadedLevelName) >= 0)
            StopCoroutine(OcclusionCheckRoutine);
    }

    public void SetOccludedLook(bool on)
    {
        if (occludedLookOn == on)
            return;
        occludedLookOn = on;
        CombatEffectResources resources = CombatEffectResources.Instance;
        Material seeThrough = resources != null ? resources.seeThroughMaterial : null;
        if (on)
        {
            if (seeThrough == null)
                return;
            for (int i = 0; i < MaxCachedRenderers; i++)
                if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                    cachedRenderers[i].renderer.material = seeThrough;
            SetWeaponMaterial(seeThrough);
            return;
        }
        for (int i = 0; i < MaxCachedRenderers; i++)
            if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                cachedRenderers[i].renderer.material = cachedMaterials[i];
        RestoreRendererColors();
        SetWeaponMaterial(weaponMaterial);
    }

    void SetWeaponMaterial(Material material)
    {
        if (material == null)
            return;
        if (weaponBone1 != null && weaponBone1.renderer != null)
            weaponBone1.renderer.material = material;
        if (weaponBone2 != null && weaponBone2.renderer != null)
            weaponBone2.renderer.material = material;
    }

    public void RestoreRendererColors()
    {
        for (int i = 0; i < MaxCachedRenderers; i++)
            if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                cachedRenderers[i].renderer.material.color = occludedLookOn ? occludedColor : cachedColors[i];
    }

    // Tints every cached renderer; the colour effects of hits and status effects use it.
    protected void TintRenderers(Color colour)
    {
        for (int i = 0; i < MaxCachedRenderers; i++)
            if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                cachedRenderers[i].renderer.material.color = colour;
    }

    protected void PutCachedColoursBack()
    {
        for (int i = 0; i < MaxCachedRenderers; i++)
            if (cachedRenderers[i] != null && cachedRenderers[i].renderer != null)
                cachedRenderers[i].renderer.material.color = cachedColors[i];
    }

    // Weapons.

    public void AttachWeaponEffect(int grade, bool alternate)
    {
        DropWeaponEffect(ref weaponEffect1);
        DropWeaponEffect(ref weaponEffect2);
        if (grade == 0)
            return;
        CombatEffectResources resources = CombatEffectResources.Instance;
        GameObject prefab = resources != null ? resources.GradeEffect(grade, alternate) : null;
        if (prefab == null)
            return;
        weaponEffect1 = MountWeaponEffect(prefab, weaponBone1);
        weaponEffect2 = MountWeaponEffect(prefab, weaponBone2);
    }

    static void DropWeaponEffect(ref Transform effect)
    {
        if (effect == null)
            return;
        if (effect.renderer != null)
            effect.renderer.enabled = false;
        Destroy(effect.gameObject);
        effect = null;
    }

    static Transform MountWeaponEffect(GameObject prefab, Transform bone)
    {
        if (bone == null)
            return null;
        var copy = (GameObject)Instantiate(prefab, bone.position, bone.rotation);
        copy.transform.parent = bone;
        copy.transform.localPosition = Vector3.up * WeaponEffectHeight;
        return copy.transform;
    }

    static readonly Color[] GlowColours = {
        new Color(0.6705883f, 1.0f, 0.8627451f), new Color(0.0f, 0.6196079f, 0.2313726f),
        new Color(0.4392157f, 0.5294118f, 1.0f), new Color(0.1333333f, 0.0f, 0.6196079f),
        new Color(0.9882353f, 1.0f, 0.5450981f), new Color(0.7019608f, 0.7019608f, 0.0f),
        new Color(1.0f, 0.8392157f, 0.8274510f), new Color(1.0f, 0.3411765f, 0.2980392f),
    };

    // By element: the strength of levels 1, 2 and any other.
    static readonly float[,] GlowStrengths = {
        { 2.0f, 1.0f, 0.5f }, { 2.0f, 0.4f, 0.1f }, { 2.0f, 1.0f, 0.6f }, { 4.0f, 2.0f, 1.0f }
    };

    public void SetWeaponGlow(int element, int level)
    {
        if (level == 0 || element < 0 || element > 3)
            return;
        Color a = GlowColours[element * 2];
        Color b = GlowColours[element * 2 + 1];
        float strength = GlowStrengths[element, level == 1 ? 0 : level == 2 ? 1 : 2];
        foreach (Transform bone in new[] { weaponBone1, weaponBone2 })
        {
            if (bone == null || bone.renderer == null)
                continue;
            Material material = bone.renderer.material;
            material.SetColor(GlowColourProperty, a);
            material.SetColor(GlowRimColourProperty, b);
            material.SetFloat(GlowStrengthProperty, strength);
        }
    }

    public void DestroyTaggedChild()
    {
        foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(AttachedEffectTag))
        {
            if (tagged.transform.parent == transform)
            {
                Destroy(tagged);
                return;
            }
        }
    }

    public void ResetRunAnimWeight()
    {
        if (animation == null || motion.runClip == null)
            return;
        AnimationState run = animation[motion.runClip.name];
        if (run != null)
            run.weight = 0f;
    }

    // Sounds.

    public void PlaySound(AudioClip clip, float volume)
    {
        if (clip == null)
            return;
        SoundObjectManager.Instance.PlayClip(clip, transform.position, volume, Random.Range(0.98f, 1.02f));
    }

    // The run clip's footstep event of foot 0 or 1.
    public void OnFootstep(int foot) { PlaySound(footstepClip, FootstepVolume); }

    public void PlaySkillSound(Component source, int skillId, int hitKind)
    {
        if (skillId == -1 || source == null)
            return;
        var player = source.GetComponent<PlayerCharacterController>();
        int race = player != null ? player.raceId : 0;
        if (IsPlayMode2())
        {
            var remote = source.GetComponent<RemoteCharacterController>();
            if (remote != null)
                race = remote.raceId;
        }
        if (race == 0)
            return;
        ActionData action = ActionDataManager.Instance.GetAction((TolvarRaceContext.eRaceID)race, skillId);
        if (action == null || action.sounds == null || action.sounds.Length == 0)
            return;
        ActionSound sound = action.sounds[Random.Range(0, action.sounds.Length)];
        float volume = sound.volume != 0f ? sound.volume : Random.Range(0.8f, 1.2f);
        float factor = hitKind <= 0 ? 0.7f : hitKind == 1 ? 0.5f : 0.3f;
        PlaySound(sound.clip, factor * volume);
    }

    // Ground probes.

    public bool IsGroundedAt(Vector3 point, out RaycastHit hit)
    {
        return Physics.Raycast(point + Vector3.up * 3f, Vector3.down, out hit, 5f, GroundMask);
    }

    public bool IsGrounded(out RaycastHit hit) { return IsGroundedAt(transform.position, out hit); }

    public bool SnapToGround()
    {
        RaycastHit hit;
        Vector3 position = transform.position;
        if (!Physics.Raycast(position + Vector3.up * 100f, Vector3.down, out hit, 200f, GroundMask))
            return false;
        transform.position = new Vector3(position.x, hit.point.y, position.z);
        return true;
    }

    protected static bool IsPlayMode2()
    {
        GameDataManager data = GameDataManager.Instance;
        return data != null && data.IsModeNetwork();
    }

    protected static bool IsLocalCombat()
    {
        NetManager net = NetManager.Instance;
        return net == null || net.LocalPlay;
    }
}
