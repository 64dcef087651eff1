using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;
using Random = VarurIzorov.Random;

// The local player's character: the one figure the touch screen steers. This file holds its
// fields, its start-up, the order of its frame and the HUD wiring; the movement, the attacks, the
// combo counter and fever, the vitals, the damage rules and the items are in the other files of
// this folder. The HUD is the screens' IPlayerHud (PlayerScene.Hud); the registry creates it.
public partial class PlayerCharacterController : ActorController, IQuellonPlayerController
{
    public const int Potion1 = 900001;
    public const int Potion2 = 900002;
    public const string TouchPadName = "TouchPad";
    // The game screen's panel that a touch on nothing shows or hides.
    public const string HudPanelName = "BattleHudPanel";
    // The skill buttons' objects are this name and the button number, 1 to 4.
    public const string SkillButtonName = "SkillButton";
    const string GhostTag = "Ghost";
    const string HighQualityLightName = "KeyLight";
    const float HudAnchorHeight = 2.2f;

    public PlayerInfo playerInfo;
    public Transform moveMarker;
    public CharacterController characterController;
    public Component trackedActor;
    public List<AudioClip> hurtClips = new List<AudioClip>();
    public AudioClip deathClip;
    public Component targetMarker;
    public List<GameObject> ghostModels = new List<GameObject>();
    public string afterimageClipName;
    public List<AfterimageEntry> afterimages = new List<AfterimageEntry>();
    bool afterimageTold;
    public Component ghostRoot;
    public WeaponTrail weaponTrail1;
    public WeaponTrail weaponTrail2;
    public Transform knockdownEffectPrefab;
    public Transform knockdownEffectBone;
    public Transform hudAnchor;
    public IPlayerHud playerHud;
    public TouchPadArea joystick;
    // The four skill buttons, index = button number - 1; their pointer events come to
    // OnSkillButtonInput.
    public UIButton[] skillButtons = new UIButton[SkillButtonCount];
    public ActionData[] actions = new ActionData[0];
    public Transform[] hitList = new Transform[MaxHitTargets];
    public List<Transform> hitCandidates = new List<Transform>();
    public Transform levelUpEffect;
    public HitReactionArgs hitReactionArgs = new HitReactionArgs();
    public ControllerColliderHit lastObstacleHit;
    public StageRunRecord runRecord = new StageRunRecord();
    public TolvarItemDef.ItemData activeBuff;
    public bool useJoystick = true;
    public Vector3 facing;
    public float currentSpeed;
    public bool stopAnimationPlaying;
    public Vector3 moveDirection;
    public Vector3 moveTarget;
    public float tapRepeatInterval = 0.55f;
    public bool tapHeld;
    public float tapHeldTime;
    public bool joystickActive;
    public Vector3 cameraForward = Vector3.zero;
    public Vector3 cameraRight = Vector3.zero;
    public Vector2 joystickCentre = Vector2.zero;
    public float hudWidth;
    public float hudHeight;
    public Vector2 joystickMargin = Vector2.zero;
    public int joystickFingerId = -1;
    public float moveSendInterval = 0.5f;
    public float moveSendIntervalMode2 = 0.3f;
    public int landedHits = -1;
    public Vector3 turnDirection;
    public Quaternion turnRotation;
    public Vector2 hpGaugeMargins = new Vector2(0.24f, 0.09f);
    public Vector2 expBarMargins = new Vector2(0.295f, 0.09f);
    public Vector2 mpGaugeMargins = new Vector2(0.15f, 0.31f);
    public int feverThreshold = 24;
    public float feverDuration = 7.0f;
    public float comboDecayDelay = 10.0f;
    public float comboDecayStep = 0.5f;
    public int comboDecayCount;
    public int comboDecayAmount = 1;
    public int baseFeverThreshold;
    public float baseFeverDuration;
    public float lastHitTime;
    public float hitReactionTime;
    public int comboCount;
    public float feverElapsed;
    public bool feverActive;
    public float lowHpBlinkPeriod = 1.0f;
    public float lowHpBlinkTimer;
    public int lowHpThreshold;
    public float potionCooldown = 20.0f;
    public float potion1CooldownLeft;
    public float potion2CooldownLeft;
    public bool ready;
    // The revival of this fall has been asked of the server.
    public bool reviveRequested;
    public int currentAction = -1;
    public Vector3 skillTargetPoint = Vector3.zero;
    public int pressedButton = -1;
    public int lastButtonEvent;
    public Vector3 attackDirection = Vector3.zero;
    public int queuedStep = -1;
    public bool attackButtonHeld;
    public int comboStep = -1;
    public bool attackCancelable;
    public bool holdLock;
    public float mpRegenBase = 150.0f;
    public float lastMoveSendTime;
    public float mpGaugeRefreshAccum;
    public bool hitObstacle;
    public bool slideInProgress;
    public float buffElapsed;

    void Start() { InitActor(); }

    public override void InitActor()
    {
        if (weaponTrail1 != null)
            weaponTrail1.Init();
        if (weaponTrail2 != null)
            weaponTrail2.Init();
        hasActionData = true;
        facing = transform.forward;
        characterController = GetComponent<CharacterController>();
        if (characterController == null)
        {
            GameLog.LogError("The player's character " + name + " has no character controller");
            return;
        }
        SetTarget(null);
        ResetMoveMarker();
        if (moveMarker != null)
            moveMarker.parent = null;
        RefreshEquipmentVisuals(false);
        base.InitActor();
        playerHud = PlayerScene.Hud;
        if (PlayerScene.AddMobTarget != null)
            PlayerScene.AddMobTarget(transform);
        SetupPotionButtons();
        if (playerHud != null)
            playerHud.SetLowHpOverlay(false, 1f);
        InitExpBar();
        RefillVitals();
        GameObject pad = GameObject.Find(TouchPadName);
        joystick = pad != null ? pad.GetComponent<TouchPadArea>() : null;
        if (joystick != null)
        {
            joystickMargin = joystick.BaseHalfSize;
            Camera hudCamera = HudCamera();
            if (hudCamera != null)
            {
                hudHeight = 2f * hudCamera.orthographicSize;
                hudWidth = hudHeight * hudCamera.aspect;
            }
        }
        if (IsLocalCombat())
            tapRepeatInterval = 0.01f;
        SetUpLights();
        SetUpGhosts();
        HookSkillButtons();
        LoadSkills();
        RefreshMpGauge();
        float attackSpeed = GameState.GetAttackSpeed();
        foreach (ActionData action in actions)
        {
            if (action == null)
                continue;
            if (action.kind == 1 && action.skillMotion != null)
                action.skillMotion.speed *= attackSpeed;
            else if (action.kind == 0 && action.combo != null)
                foreach (ComboStep step in action.combo.steps)
                    step.speed *= attackSpeed;
        }
        runRecord.Reset();
        baseFeverThreshold = feverThreshold;
        baseFeverDuration = feverDuration;
        feverThreshold = baseFeverThreshold - GameState.GetGaugeReduction();
        feverDuration = baseFeverDuration + GameState.GetGaugeTimeBonus();
        animation.Play(motion.idleClip.name);
        if (IsPlayMode2())
            StartCoroutine(ReportPosition(3.0f));
        ready = true;
        StartBattleNotices();
        ListenForHudTouches();
    }

    void ListenForHudTouches()
    {
        if (UIManager.Exists)
            UIManager.Instance.AddObjectListener(this, OnHudObjectTouched);
    }

    void OnDestroy()
    {
        ReleaseSkillButtons();
        if (UIManager.Exists)
            UIManager.Instance.RemoveObjectListener(this);
    }

    // The UI manager's object listener: a tap outside every registered object (on nothing) toggles
    // the game screen's panel.
    public void OnHudObjectTouched(Transform touched)
    {
        if (touched == null)
            ToggleHudPanel();
    }

    public void ToggleHudPanel()
    {
        Transform screen = ActorScene.Hud != null ? ActorScene.Hud.HudTransform : null;
        Transform child = screen != null ? SkinnedMeshRebinder.FindByName(HudPanelName, screen) : null;
        var panel = child != null ? child.GetComponent<UIPanelBase>() : null;
        if (panel == null)
            return;
        if (child.gameObject.active)
            panel.Hide();
        else
            panel.Show();
    }

    // The first camera of the HUD, whose view size the pad's arithmetic uses.
    static Camera HudCamera()
    {
        foreach (Camera found in Camera.allCameras)
            if ((found.cullingMask & UiLayerMask) != 0 && found.orthographic)
                return found;
        return null;
    }

    public const string LightingFormat =
        "The stage's lighting: the character's light {0}, {1} camera lights at quality {2}";

    // One real-time light at most, in the stage's lighting; at the lowest quality the character's
    // own light stands in. A scene without lighting keeps its lights' own colours and strengths.
    void SetUpLights()
    {
        int level = QualityLevel();
        QualitySettings.pixelLightCount = 1;
        SceneLighting lighting = PlayerScene.Lighting;
        Light own = GetComponentInChildren<Light>();
        if (own != null)
            LightOwn(own, lighting, level);
        Camera main = Camera.main;
        Light[] cameraLights = main != null ? main.GetComponentsInChildren<Light>() : new Light[0];
        foreach (Light light in cameraLights)
            LightUnderCamera(light, lighting, level);
        if (lighting != null)
            GameLog.Log(string.Format(LightingFormat,
                                      own == null   ? "none"
                                      : own.enabled ? "on"
                                                    : "off",
                                      cameraLights.Length, level));
        var lights = GetComponent<SceneLightController>();
        if (lights != null)
            lights.ApplyQuality();
        SetScreenEffect(true);
    }

    static void LightOwn(Light own, SceneLighting lighting, int level)
    {
        bool pixel = level == 3 && lighting != null && lighting.pixelLight;
        own.renderMode = pixel ? LightRenderMode.ForcePixel : LightRenderMode.ForceVertex;
        if (lighting != null)
        {
            own.color = lighting.characterColor;
            own.intensity = pixel ? lighting.pixelIntensity : lighting.vertexIntensity;
            own.range = pixel ? lighting.pixelRange : lighting.vertexRange;
        }
        if (level > 0)
        {
            own.enabled = own.intensity > 0.01f && own.range > 0.01f;
            return;
        }
        own.enabled = true;
        if (lighting != null)
        {
            own.intensity = lighting.lowQualityIntensity;
            own.range = lighting.lowQualityRange;
        }
    }

    static void LightUnderCamera(Light light, SceneLighting lighting, int level)
    {
        light.renderMode = LightRenderMode.ForceVertex;
        if (light.name == HighQualityLightName)
        {
            if (lighting != null)
            {
                light.color = lighting.secondColor;
                light.intensity = lighting.secondIntensity;
            }
            light.enabled = level > 0;
            return;
        }
        if (lighting != null)
        {
            light.color = lighting.firstColor;
            light.intensity = lighting.firstIntensity;
        }
        if (level == 0 && light.intensity < 0.01f)
            light.intensity = 0.5f;
    }

    // The main camera's full-screen image effect, when it has one.
    static void SetScreenEffect(bool on)
    {
        Camera main = Camera.main;
        var effect = main != null ? main.GetComponent<ScreenSizedImageEffect>() : null;
        if (effect != null)
            effect.SetActive(on);
    }

    // The after-images are handed the character while shown, so that their root finds their
    // renderers; at the lowest quality there are none.
    void SetUpGhosts()
    {
        if (QualityLevel() > 0)
        {
            var root = ghostRoot as GhostRoot;
            if (root != null)
            {
                ShowGhosts(true);
                root.gameObject.active = true;
                root.TakeCharacter(gameObject);
            }
            ShowGhosts(false);
            return;
        }
        foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(GhostTag))
            Destroy(tagged, 0f);
    }

    void ShowGhosts(bool shown)
    {
        foreach (GameObject ghost in ghostModels)
            if (ghost != null)
                ghost.SetActiveRecursively(shown);
    }

    void Update()
    {
        if (Time.timeScale < 0.01f || InputBlocked())
            return;
        if (ready)
        {
            if (!runRecord.paused)
                runRecord.elapsed += Time.deltaTime;
            UpdateCooldowns();
            UpdatePotionCooldowns();
            if (state == ActorState.Dead)
                return;
            HandleInput();
            UpdateAfterimages();
            UpdateBuff();
            UpdateHoldLock();
            if (IsAttacking() || IsReactingToHit())
            {
                currentSpeed = 0f;
                facing = transform.forward;
                return;
            }
        }
        UpdateMotion();
    }

    static bool InputBlocked()
    {
        GameDataManager data = GameDataManager.Instance;
        return data != null && data.PlaySuspended;
    }

    void LateUpdate()
    {
        if (Time.timeScale < 0.01f || InputBlocked())
            return;
        TurnTowardsAttack();
        bool moved = ApplyRootMotion();
        // The main bone, whose walk the root motion measures, stays over the character.
        bool pinMainBone = (!ghostsFollow && state == ActorState.Walk && attackCancelable) || pinRoot;
        PinModel(pinMainBone && rootMotion != null ? rootMotion.referenceBone : null);
        if (IsMoving() || moved)
            StayOnGround();
        UpdateLowHpOverlay();
        UpdateCombo();
        UpdateHudAnchor();
        if (state == ActorState.Dead)
            return;
        float before = mp;
        mp = Mathf.Min(mp + (mpRegenBase + GameState.GetEnergyRegenBonus()) * RegenFactor() * Time.deltaTime, maxMp);
        mpGaugeRefreshAccum += Mathf.Abs(mp - before);
        if (mpGaugeRefreshAccum > 0.1f)
        {
            RefreshMpGauge();
            mpGaugeRefreshAccum = 0f;
        }
    }

    // A character record without a regeneration factor regenerates at the base rate.
    static float RegenFactor()
    {
        float factor = GameState.GetEnergyRegenMultiplier();
        return factor > 0f ? factor : 1f;
    }

    void TurnTowardsAttack()
    {
        if (!IsAttacking() || holdLock)
            return;
        Vector3 direction = Vector3.zero;
        if (state == ActorState.Attack)
            direction = attackDirection;
        else if (target != null)
            direction = Flat(target.position - transform.position);
        if (direction == Vector3.zero)
            return;
        turnDirection = direction.normalized;
        turnRotation = Quaternion.LookRotation(turnDirection);
        float step = 1000f * Time.deltaTime;
        if (step < 0.00001f)
        {
            GameLog.LogWarning("The player's character turns by nothing this frame");
            return;
        }
        transform.rotation = Quaternion.RotateTowards(transform.rotation, turnRotation, step);
    }

    // The running action's clip moves the character when its motion asks for it.
    bool ApplyRootMotion()
    {
        if (!IsAttacking() && !IsReactingToHit())
            return false;
        if (!ghostsFollow || rootMotion == null)
            return false;
        rootMotion.UpdateMotion();
        Vector3 step = transform.TransformDirection(rootMotion.deltaPosition);
        step.y = 0f;
        if (characterController != null && characterController.enabled)
            characterController.Move(step);
        return true;
    }

    void StayOnGround()
    {
        RaycastHit hit;
        if (IsGrounded(out hit))
        {
            Vector3 p = transform.position;
            transform.position = new Vector3(p.x, hit.point.y, p.z);
            savedPosition = transform.position;
        }
        else
        {
            transform.position = savedPosition;
        }
    }

    void UpdateHudAnchor()
    {
        if (hudAnchor == null)
            return;
        hudAnchor.position = transform.position + Vector3.up * HudAnchorHeight;
        hudAnchor.rotation = Quaternion.identity;
    }

    void OnLevelWasLoaded(int level)
    {
        if (System.Array.IndexOf(TownLevelNames, Application.loadedLevelName) >= 0)
            SetScreenEffect(false);
        Resources.UnloadUnusedAssets();
    }

    static Vector3 Flat(Vector3 v)
    {
        v.y = 0f;
        return v;
    }

    // Overrides of the actor base.

    public override void RefreshEquipmentVisuals(bool inShop)
    {
        Transform local = CharacterRegistry.Instance.GetLocalCharacter();
        if (local != transform)
            return;
        switch (weaponEffectKind)
        {
        case 10: AttachWeaponEffect(1, inShop); break;
        case 11: AttachWeaponEffect(3, inShop); break;
        case 12: AttachWeaponEffect(2, inShop); break;
        default: AttachWeaponEffect(0, false); break;
        }
        ItemInfo weapon = GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon);
        TolvarItemDef.ItemData data =
            weapon != null ? ItemDataTable.GetItemData((TolvarItemDef.ItemType)weapon.ItemType) : null;
        if (data == null)
            return;
        TolvarItemDef.ItemData.OptionName element = data.GetElementOption(weapon.Options);
        if (element != TolvarItemDef.ItemData.NoElement)
            SetWeaponGlow(element - TolvarItemDef.ItemData.OptionName.Element1, (int)weapon.Field7);
    }

    public override HitPower GetHitPower(int actionIndex)
    {
        var power = new HitPower(basePower.flinch, basePower.knockdown);
        if (actionIndex == -1 && IsAttacking())
            actionIndex = currentAction;
        if (actionIndex < 0 || actionIndex >= actions.Length || actions[actionIndex] == null)
            return power;
        ActionData action = actions[actionIndex];
        HitPower own = null;
        if (action.kind == 1 && action.skillMotion != null)
            own = action.skillMotion.hitPower;
        else if (action.kind == 0 && action.combo != null && comboStep >= 0 && comboStep < action.combo.steps.Length)
            own = action.combo.steps[comboStep].hitPower;
        if (own != null)
        {
            power.flinch = Mathf.Max(power.flinch, own.flinch);
            power.knockdown = Mathf.Max(power.knockdown, own.knockdown);
        }
        return power;
    }

    public override void RestoreMp(float amount)
    {
        base.RestoreMp(amount);
        RefreshMpGauge();
    }

    public override void RestoreHp(float amount)
    {
        base.RestoreHp(amount);
        RefreshHpGauge();
    }

    public override bool PlayHitReaction(Component attacker, HitInfo hit)
    {
        var other = attacker != null ? attacker.GetComponent<ActorController>() : null;
        if (other == null)
            return false;
        dotStatus.tickDamage = other.ComputeOutgoingDamage(Mathf.RoundToInt(hit.statusParams.magnitude));
        dotStatus.template = hit;
        return base.PlayHitReaction(attacker, hit);
    }

    public override void SetMp(int x, int mp)
    {
        this.mp = mp;
        RefreshMpGauge();
    }

    public override void ApplyHpChange(Component source, int delta, bool critical, int serverHp)
    {
        base.ApplyHpChange(source, delta, critical, serverHp);
        if (delta < 0)
        {
            runRecord.damageTaken += -delta;
            if (hurtClips.Count > 0)
                PlaySound(hurtClips[Random.Range(0, hurtClips.Count)], 0.6f);
        }
        RefreshHpGauge();
    }

    public override void HideEffects(object unused)
    {
        base.HideEffects(unused);
        ShowGhosts(false);
        SetTarget(null);
        ResetMoveMarker();
        feverThreshold = baseFeverThreshold;
        feverDuration = baseFeverDuration;
    }

    public override void ForgetActor(ActorController other)
    {
        if (other == null)
            return;
        if (trackedActor == other)
            trackedActor = null;
        if (target == other.transform)
            target = null;
        for (int i = 0; i < hitList.Length; i++)
            if (hitList[i] == other.transform)
                hitList[i] = null;
    }

    void ResetMoveMarker()
    {
        if (moveMarker == null)
            return;
        moveMarker.localPosition = Vector3.zero;
        if (moveMarker.particleEmitter != null)
            moveMarker.particleEmitter.emit = false;
    }

    public uint GetExp() { return GameState.GetExp(); }

    public uint GetLevel() { return GameState.GetLevel(); }

    public Transform GetTarget() { return target; }

    public void RetargetNearest() { AcquireTarget(false, 90.0f); }

    // Animation events of the action clips.

    public void SetTrailOn(int weapon) { SetTrail(weapon, true); }

    public void SetTrailOff(int weapon) { SetTrail(weapon, false); }

    void SetTrail(int weapon, bool on)
    {
        if ((weapon == 0 || weapon == 2) && weaponTrail1 != null)
            weaponTrail1.emit = on;
        if ((weapon == 1 || weapon == 2) && weaponTrail2 != null)
            weaponTrail2.emit = on;
    }

    public void PlayCueSound(int index)
    {
        if (IsReactingToHit() || currentAction < 0 || currentAction >= actions.Length)
            return;
        ActionData action = actions[currentAction];
        TimedCue[] cues = null;
        if (action.kind == 0)
        {
            ComboStep step = RunningStep();
            cues = step != null ? step.cues : null;
        }
        else if (action.kind == 1 && action.skillMotion != null)
        {
            cues = action.skillMotion.cues;
        }
        if (cues == null || index < 0 || index >= cues.Length || cues[index] == null || cues[index].asset == null)
            return;
        float volume =
            cues[index].volume > 0f ? cues[index].volume * Random.Range(0.8f, 1.2f) : Random.Range(0.8f, 1.2f);
        SoundObjectManager.Instance.PlayClip(cues[index].asset, transform.position, volume, Random.Range(0.98f, 1.02f));
    }

    public void PlayScreenEffect(int index)
    {
        QualityManager quality = QualityManager.Instance;
        ComboStep step = RunningStep();
        if (quality == null || !quality.IsHighQuality() || step == null || step.marks == null)
            return;
        if (index < 0 || index >= step.marks.Length || Camera.main == null)
            return;
        var effect = Camera.main.GetComponent<TimedScreenEffect>();
        if (effect == null)
            return;
        ScreenMark mark = step.marks[index];
        effect.enabled = true;
        effect.Play(mark.time, transform, mark.values, mark.strength);
    }

    // The combo step that runs, or null.
    ComboStep RunningStep()
    {
        if (currentAction < 0 || currentAction >= actions.Length)
            return null;
        ActionData action = actions[currentAction];
        if (action.kind != 0 || action.combo == null || comboStep < 0 || comboStep >= action.combo.steps.Length)
            return null;
        return action.combo.steps[comboStep];
    }
}

// The attacker and hit handed to the hit-reaction coroutine, which is started by name.
public class HitReactionArgs
{
    public Transform attacker;
    public HitInfo hit;
}
