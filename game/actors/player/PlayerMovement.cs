using System.Collections;
using VarurIzorov;

// The movement half of the player's character: touches become a walking direction (the pad) or a
// walking target (tap-to-move), the character controller walks, turns and slides along walls, the
// idle, run and stop clips play, a marker shows the tapped point, and moves go to the server.
public partial class PlayerCharacterController
{
    const string StopMovingRoutine = "StopMoving";
    const float SmallestNormal = 1.1754944e-38f;

    void HandleInput()
    {
        if (InputBlocked())
            return;
        if (IsReactingToHit())
        {
            ReleaseJoystick();
            return;
        }
        if (IsAttacking() && !attackCancelable)
            ShowMoveMarker(false);
        ReadTouches();
    }

    void ReadTouches()
    {
        if (useJoystick)
            UpdateJoystickControl();
        else
            UpdateTapControl();
    }

    bool CanTakeMoveInput() { return IsIdleOrRunning() || state == ActorState.Attack; }

    Vector2 ScreenToHud(float x, float y)
    {
        return new Vector2((x / Screen.width - 0.5f) * hudWidth, (y / Screen.height - 0.5f) * hudHeight);
    }

    float WalkingSpeed
    {
        get {
            return motion.moveSpeed;
        }
    }

    float SendInterval
    {
        get {
            return IsPlayMode2() ? moveSendIntervalMode2 : moveSendInterval;
        }
    }

    void UpdateJoystickControl()
    {
        if (!CanTakeMoveInput())
        {
            ReleaseJoystick();
            return;
        }
        for (int i = 0; i < Input.touchCount; i++)
        {
            Touch touch = Input.GetTouch(i);
            bool down = touch.phase == TouchPhase.Began || touch.phase == TouchPhase.Moved ||
                        touch.phase == TouchPhase.Stationary;
            if (down && !joystickActive)
            {
                if (joystick == null || !joystick.Contains(touch.position.x, touch.position.y))
                    continue;
                joystickFingerId = touch.fingerId;
                BeginJoystick(touch.position.x, touch.position.y);
            }
            if (down && joystickActive && touch.fingerId == joystickFingerId)
                DragJoystick(touch.position.x, touch.position.y);
            if ((touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled) &&
                touch.fingerId == joystickFingerId)
            {
                joystickActive = false;
                joystickFingerId = -1;
            }
        }
        if (joystickActive)
        {
            SteerByJoystick();
            return;
        }
        if (joystick != null)
            joystick.SetVisible(false);
        if (IsMoving())
        {
            StartCoroutine(StopMovingRoutine);
            SendMove(transform.position, transform.position);
            lastMoveSendTime = 0f;
        }
    }

    void SteerByJoystick()
    {
        if (joystick == null || joystick.knob == null)
            return;
        Vector3 knob = joystick.knob.localPosition;
        var input = new Vector2(Mathf.Clamp(knob.x, -1f, 1f), Mathf.Clamp(knob.y, -1f, 1f));
        if (input.magnitude < SmallestNormal)
            return;
        moveDirection = Flat(cameraForward * input.y + cameraRight * input.x).normalized;
        if (state == ActorState.Attack)
        {
            if (!attackCancelable || attackButtonHeld)
                return;
            InterruptAttack();
        }
        else if (state == ActorState.AttackSpecial)
        {
            return;
        }
        float interval = SendInterval;
        moveTarget = transform.position + moveDirection * (WalkingSpeed * interval);
        RaycastHit hit;
        if (Physics.Raycast(transform.position + new Vector3(0f, 0.1f, 0f), moveDirection, out hit, WalkingSpeed,
                            ObstacleMasks[0] | ObstacleMasks[1]))
        {
            moveTarget = Flat(hit.point - moveDirection * ColliderDepth());
        }
        PlayRunAnimation(0.1f);
        float now = Time.timeSinceLevelLoad;
        if (now - lastMoveSendTime >= interval)
        {
            SendMove(transform.position, moveTarget);
            lastMoveSendTime = now;
        }
    }

    float ColliderDepth() { return collider != null ? collider.bounds.extents.z : 0f; }

    void InterruptAttack()
    {
        StopCoroutine(ComboAttackRoutine);
        CancelAction(true);
        StartCoroutine(CloseCancelWindow(0.1f));
    }

    public void BeginJoystick(float x, float y)
    {
        joystickActive = true;
        if (joystick != null)
            joystick.SetVisible(true);
        Vector2 p = ScreenToHud(x, y);
        joystickCentre = new Vector2(Mathf.Max(-0.5f * hudWidth + joystickMargin.x, p.x),
                                     Mathf.Max(-0.5f * hudHeight + joystickMargin.y, p.y));
        if (joystick != null)
            joystick.transform.localPosition = new Vector3(joystickCentre.x, joystickCentre.y, 1.0f);
        RefreshCameraDirections();
    }

    public void DragJoystick(float x, float y)
    {
        Vector2 p = ScreenToHud(x, y);
        Vector2 d = p - joystickCentre;
        float travel = 1.5f * joystickMargin.y;
        if (d.magnitude >= travel)
            p = joystickCentre + d.normalized * travel;
        if (joystick != null && joystick.knob != null)
            joystick.knob.localPosition = new Vector3(p.x, p.y, 0.9f) - joystick.transform.localPosition;
        RefreshCameraDirections();
    }

    void RefreshCameraDirections()
    {
        Camera main = Camera.main;
        if (main == null)
            return;
        cameraForward = Flat(main.transform.forward).normalized;
        cameraRight = new Vector3(cameraForward.z, 0f, -cameraForward.x);
    }

    // The application pauses: the finger on the pad went with the window, and no lift will come.
    public void PauseStep() { ReleaseJoystick(); }

    public void ReleaseJoystick()
    {
        if (!useJoystick)
            return;
        joystickFingerId = -1;
        joystickActive = false;
        if (joystick != null)
            joystick.SetVisible(false);
    }

    void UpdateTapControl()
    {
        if (!CanTakeMoveInput())
            return;
        bool issued = false;
        Vector2 at = Vector2.zero;
        if (Input.touchCount == 1 && pressedButton == -1)
        {
            Touch touch = Input.GetTouch(0);
            if (touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled)
            {
                tapHeldTime = 0f;
                tapHeld = false;
            }
            else if (touch.phase == TouchPhase.Began || !tapHeld)
            {
                issued = true;
                at = touch.position;
                tapHeld = true;
                tapHeldTime = 0f;
            }
            if (tapHeld)
            {
                tapHeldTime += touch.deltaTime;
                if (tapHeldTime > tapRepeatInterval)
                {
                    issued = true;
                    at = touch.position;
                    tapHeldTime = 0f;
                }
            }
        }
        else
        {
            tapHeldTime = 0f;
            tapHeld = false;
        }
        if (issued)
            IssueTap(at);
    }

    void IssueTap(Vector2 at)
    {
        Camera hudCamera = HudCamera();
        RaycastHit hit;
        if (hudCamera != null)
        {
            Vector3 origin = hudCamera.ScreenToWorldPoint(new Vector3(at.x, at.y, 0f));
            if (Physics.Raycast(origin, hudCamera.transform.forward, out hit, Mathf.Infinity, UiLayerMask))
                return;
        }
        Camera main = Camera.main;
        if (main == null)
            return;
        int pickable = (1 << 8) | GroundMask | (1 << 13) | ObstacleMasks[0] | (1 << 20);
        if (!PickTapped(main.ScreenPointToRay(new Vector3(at.x, at.y, 0f)), pickable, out hit))
            return;
        ActorController actor = ActorPicked(hit.transform);
        if (Selects(actor))
        {
            SetTarget(actor.transform);
            return;
        }
        moveTarget = hit.point;
        moveDirection = Flat(moveTarget - transform.position).normalized;
        if (state == ActorState.Attack)
            InterruptAttack();
        PlayRunAnimation(0.1f);
        ShowMoveMarker(true);
        SendMove(transform.position, moveTarget);
    }

    static ActorController ActorPicked(Transform picked)
    {
        int layer = picked.gameObject.layer;
        return layer == 13 || layer == 8 ? picked.GetComponent<ActorController>() : null;
    }

    // Whether a tap on the actor selects it as the target.
    bool Selects(ActorController actor)
    {
        return actor != null && raceId != 1 && actor.faction != faction && actor.IsTargetable();
    }

    // The nearest hit a tap means: a zone over the ground, on whatever layer, is not where a tap
    // means to walk, nor is an actor it would not select (the character itself, a friend, a
    // felled monster) standing in front of the tapped ground.
    bool PickTapped(Ray ray, int layers, out RaycastHit nearest)
    {
        nearest = new RaycastHit();
        bool found = false;
        foreach (RaycastHit candidate in Physics.RaycastAll(ray, Mathf.Infinity, layers))
        {
            if (candidate.collider == null || candidate.collider.isTrigger)
                continue;
            ActorController actor = ActorPicked(candidate.transform);
            if (actor != null && !Selects(actor))
                continue;
            if (!found || candidate.distance < nearest.distance)
                nearest = candidate;
            found = true;
        }
        return found;
    }

    void PlayRunAnimation(float fadeTime)
    {
        state = ActorState.Run;
        AnimationState run = animation[motion.runClip.name];
        if (run != null)
            run.speed = motion.runAnimSpeed * animSpeedScale;
        animation.CrossFade(motion.runClip.name, fadeTime, PlayMode.StopAll);
    }

    void UpdateMotion()
    {
        if (state == ActorState.Run)
        {
            facing =
                Vector3.RotateTowards(facing, moveDirection, motion.turnSpeed * 0.0174532924f * Time.deltaTime, 1000f);
            currentSpeed = moveSpeedScale * animSpeedScale * WalkingSpeed;
            if (facing != Vector3.zero)
                transform.rotation = Quaternion.LookRotation(facing);
            StepTowardsTarget();
        }
        else if (state == ActorState.Idle)
        {
            currentSpeed = 0f;
            if (animation == null || motion.idleClip == null)
                return;
            AnimationState idle = animation[motion.idleClip.name];
            if (idle != null && idle.weight < 0.1f && !stopAnimationPlaying)
                animation.CrossFade(motion.idleClip.name, 0.1f, PlayMode.StopAll);
        }
    }

    void StepTowardsTarget()
    {
        if (state != ActorState.Run)
            return;
        float step = currentSpeed * Time.deltaTime;
        if (useJoystick)
        {
            MoveBy(moveDirection * step, false);
            return;
        }
        Vector3 toTarget = Flat(moveTarget - transform.position);
        Vector3 stepVector = toTarget.normalized * step;
        Vector3 rest = moveTarget - (transform.position + stepVector);
        if (toTarget.sqrMagnitude < 0.04f || Vector3.Dot(toTarget, rest) < 0f)
        {
            StartCoroutine(StopMovingRoutine);
            return;
        }
        MoveBy(stepVector, false);
    }

    void MoveBy(Vector3 motionStep, bool checkBlocked)
    {
        Vector3 stored = transform.position;
        savedPosition = stored;
        characterController.Move(motionStep);
        RaycastHit hit;
        if (checkBlocked)
        {
            int blocking = ObstacleMasks[0] | ObstacleMasks[1] | ObstacleMasks[2] | ObstacleMasks[3];
            if (Physics.Raycast(stored, motionStep.normalized, out hit, motionStep.magnitude, blocking))
                transform.position = stored;
        }
        else if (state == ActorState.Run && hitObstacle && lastObstacleHit != null)
        {
            Vector3 side = Flat(Vector3.Cross(lastObstacleHit.normal, Vector3.up));
            if (Vector3.Dot(moveDirection, side) < 0f)
                side = -side;
            slideInProgress = true;
            transform.position = stored;
            characterController.Move(side.normalized * 0.65f * currentSpeed * Time.deltaTime);
            hitObstacle = false;
        }
        slideInProgress = false;
    }

    void OnControllerColliderHit(ControllerColliderHit hit)
    {
        if (state != ActorState.Run)
            return;
        int layer = hit.collider.gameObject.layer;
        if (layer != 22 && layer != 17)
            return;
        if (slideInProgress && hit.moveLength < 0.01f)
        {
            transform.position = savedPosition;
            return;
        }
        hitObstacle = true;
        lastObstacleHit = hit;
    }

    public void Teleport(Vector3 position)
    {
        state = ActorState.Idle;
        savedPosition = position;
        transform.position = position;
        moveTarget = position;
    }

    public void ShowMoveMarker(bool show)
    {
        if (moveMarker == null)
            return;
        if (!show)
        {
            if (moveMarker.particleEmitter != null)
                moveMarker.particleEmitter.emit = false;
            moveMarker.gameObject.active = false;
            return;
        }
        RaycastHit hit;
        if (!Physics.Raycast(moveTarget + Vector3.up * 3f, Vector3.down, out hit, 5.0f, GroundMask))
            return;
        moveMarker.gameObject.active = true;
        moveMarker.position = new Vector3(moveTarget.x, hit.point.y + 0.05f, moveTarget.z);
        ParticleEmitter emitter = moveMarker.particleEmitter;
        if (emitter != null)
        {
            emitter.emit = true;
            emitter.ClearParticles();
            emitter.Emit();
        }
    }

    public void SetTarget(Transform newTarget)
    {
        if (newTarget == null)
        {
            if (targetMarker != null)
                targetMarker.gameObject.active = false;
            target = null;
            return;
        }
        target = newTarget;
        if (raceId == 1 || targetMarker == null)
            return;
        targetMarker.gameObject.active = true;
        var emitter = targetMarker.GetComponentInChildren<ParticleEmitter>();
        if (emitter == null)
            return;
        emitter.ClearParticles();
        if (newTarget.collider != null)
        {
            float size = newTarget.collider.bounds.size.x;
            emitter.minSize = size;
            emitter.maxSize = size;
        }
        emitter.Emit();
    }

    IEnumerator StopMoving()
    {
        state = ActorState.Idle;
        ShowMoveMarker(false);
        if (motion.stopClip != null)
        {
            stopAnimationPlaying = true;
            animation.CrossFade(motion.stopClip.name, 0.1f);
            yield return new WaitForSeconds(motion.stopClip.length - 0.2f);
            stopAnimationPlaying = false;
        }
        if (state == ActorState.Idle)
        {
            AnimationState idle = animation[motion.idleClip.name];
            if (idle != null)
                idle.time = 0f;
            animation.CrossFade(motion.idleClip.name, 0.2f);
        }
    }

    IEnumerator CloseCancelWindow(float delay)
    {
        yield return new WaitForSeconds(delay);
        if (!IsAttacking())
            attackCancelable = false;
    }

    void SendMove(Vector3 from, Vector3 to)
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.SendMove(from, to, (uint)actorId);
    }
}
