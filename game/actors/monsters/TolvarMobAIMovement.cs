using Pathfinding;
using VarurIzorov;

// How a monster moves: the straight run with its wall probe, a computed path when the way is
// blocked, the working-off of the server's position error, the root motion of attack and death
// clips, and keeping the body on the ground.
public partial class TolvarMobAIController
{
    static int ObstacleMask
    {
        get {
            return ObstacleMasks[0] | ObstacleMasks[1] | ObstacleMasks[2];
        }
    }

    public void Move(float step)
    {
        Vector3 position = transform.position;
        RaycastHit hit;
        if (Physics.Raycast(position + Vector3.up * 0.1f, transform.forward, out hit, step + ZExtent(transform),
                            ObstacleMask))
        {
            QueuePathRequest();
            return;
        }
        transform.Translate(Vector3.forward * step);
        ApplyCorrection(currentSpeed);
    }

    public void ApplyCorrection(float speed)
    {
        if (chaseTarget == null)
        {
            positionCorrection = Vector3.zero;
            return;
        }
        float error2 = positionCorrection.sqrMagnitude;
        if (error2 <= 0.0001f)
            return;
        Vector3 toTarget = Flat(chaseTarget.position - transform.position);
        float distance = toTarget.magnitude;
        if (distance < 0.0001f)
            return;
        float k = Mathf.Sqrt(error2) / distance * speed;
        Vector3 step = positionCorrection.normalized * k * Time.deltaTime;
        transform.Translate(step);
        if (error2 < step.sqrMagnitude)
            positionCorrection = Vector3.zero;
        else
            positionCorrection -= step;
    }

    public void QueuePathRequest()
    {
        repathTimer += Time.deltaTime;
        if (pathSeeker == null || repathTimer < repathInterval || pathQueued)
            return;
        MobAIManager.Instance.EnqueuePathRequest(actorId);
        pathQueued = true;
    }

    public void RequestPath()
    {
        pathQueued = false;
        repathTimer = 0f;
        if (chaseTarget != null && pathSeeker != null)
            pathSeeker.StartPath(transform.position, chaseTarget.position, OnPathFound);
    }

    public void OnPathFound(Path path)
    {
        // The monster may have died or been retired while its search ran.
        if (this == null || state == ActorState.Dead)
            return;
        if (path == null || path.failed)
        {
            currentPath = null;
            waypointIndex = -1;
            return;
        }
        currentPath = path;
        if (path.points != null && path.points.Length > 0 && DrivesMovement())
        {
            ReportMove(path.points[0]);
            followingPath = true;
            waypointIndex = 0;
        }
    }

    public bool FollowPath()
    {
        if (pathSeeker == null || !followingPath || currentPath == null || currentPath.points == null)
            return false;
        Vector3[] points = currentPath.points;
        if (waypointIndex < 0 || waypointIndex >= points.Length)
        {
            followingPath = false;
            return false;
        }
        float dt = Time.deltaTime;
        Vector3 position = transform.position;
        Vector3 w = points[waypointIndex];
        float step = currentSpeed * dt;
        Vector3 toW = Flat(w - position);
        Vector3 after = Flat(w - (position + transform.forward * step));
        float arrival = 0.03f * currentSpeed;
        if (toW.sqrMagnitude < arrival * arrival || Vector3.Dot(toW, after) < -0.97f)
        {
            waypointIndex++;
            if (waypointIndex >= points.Length)
            {
                repathTimer = 0f;
                followingPath = false;
                return false;
            }
            TurnTowards(points[waypointIndex], dt);
            RaycastHit hit;
            if (!Physics.Raycast(position + Vector3.up * 0.1f, moveDir, out hit, moveDir.magnitude, ObstacleMask))
            {
                currentPath = null;
                waypointIndex = -1;
                repathTimer = 0f;
                followingPath = false;
                if (DrivesMovement())
                    ReportPosition();
                return false;
            }
            if (DrivesMovement())
                ReportMove(points[waypointIndex]);
            return true;
        }
        TurnTowards(w, dt);
        transform.Translate(Vector3.forward * step);
        return true;
    }

    void TurnTowards(Vector3 point, float dt)
    {
        Vector3 flat = Flat(point - transform.position);
        if (flat.sqrMagnitude > 0.000001f)
            transform.rotation = Quaternion.RotateTowards(transform.rotation, Quaternion.LookRotation(flat), 900f * dt);
    }

    void ReportMove(Vector3 to)
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.SendMove(transform.position, to, (uint)actorId);
    }

    void ReportPosition()
    {
        NetManager net = NetManager.Instance;
        if (net != null)
            net.SendPosition((uint)actorId, transform.position, transform.rotation);
    }

    public bool DrivesMovement()
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry != null ? registry.GetLocalCharacter() : null;
        if (chaseTarget != null && chaseTarget == local)
            return true;
        NetManager net = NetManager.Instance;
        if (net == null || net.Room == null || registry == null || (uint)registry.GetLocalId() != net.Room.HostPlayerId)
            return false;
        var targetActor = chaseTarget != null ? chaseTarget.GetComponent<ActorController>() : null;
        return chaseTarget == null || targetActor == null || !targetActor.hasActionData;
    }

    public bool AwayFromServerPoint()
    {
        if (IsLocalCombat() || homePoint.sqrMagnitude < 0.01f)
            return false;
        return Flat(transform.position - homePoint).sqrMagnitude >= 0.25f;
    }

    void LateUpdate()
    {
        if (Time.timeScale < 0.01f || settings.frozen)
            return;
        bool moved = false;
        if (motion.useRootMotion)
        {
            if (ghostsFollow)
            {
                if (state == ActorState.HitHeavy && motion.rootBone != null)
                {
                    PlaceByBone(motion.rootBone);
                    moved = true;
                }
                if (AIState == MobAIState.Falling && motion.fallBone != null)
                {
                    PlaceByBone(motion.fallBone);
                    Vector3 local = motion.fallBone.localPosition;
                    motion.fallBone.localPosition = Vector3.forward * local.z;
                    moved = true;
                }
            }
            if (moved)
                UndoIfInWall();
            if (motion.rootBone != null)
            {
                Vector3 local = motion.rootBone.localPosition;
                motion.rootBone.localPosition = new Vector3(0f, local.y, 0f);
            }
        }
        if (ghostsFollow && rootMotion != null)
        {
            moved = true;
            ApplyRecordedMotion(AIState == MobAIState.Attack && currentAttack != null ? currentAttack.ignoreTarget
                                                                                      : true);
        }
        else if (!ghostsFollow && rootMotion != null && pinRoot && rootMotion.referenceBone != null)
        {
            Vector3 local = rootMotion.referenceBone.localPosition;
            rootMotion.referenceBone.localPosition = new Vector3(0f, local.y, 0f);
        }
        if ((AIState == MobAIState.Chase || knockbackActive || moved) && MovedSinceGrounded())
        {
            RaycastHit ground;
            if (IsGrounded(out ground))
            {
                Vector3 position = transform.position;
                groundedPosition = new Vector3(position.x, ground.point.y, position.z);
                transform.position = groundedPosition;
                savedPosition = groundedPosition;
            }
            else if (!followingPath)
            {
                transform.position = savedPosition;
                followingPath = false;
            }
        }
    }

    // The ground under a body that has not moved on the plane since it was last put on it is where
    // it was: the probe, the dearest call of a chase frame, is skipped.
    bool MovedSinceGrounded()
    {
        Vector3 position = transform.position;
        float dx = position.x - groundedPosition.x, dz = position.z - groundedPosition.z;
        return dx * dx + dz * dz > 0.000001f || Mathf.Abs(position.y - groundedPosition.y) > 0.0001f;
    }

    void PlaceByBone(Transform bone)
    {
        Vector3 local = transform.InverseTransformPoint(bone.position);
        local.y = 0f;
        transform.position = motion.rootAnchor + transform.rotation * local;
    }

    void UndoIfInWall()
    {
        Vector3 d = Flat(transform.position - savedPosition);
        if (d.sqrMagnitude < 0.000001f)
            return;
        RaycastHit hit;
        if (Physics.Raycast(savedPosition, d, out hit, d.magnitude + ZExtent(transform), ObstacleMask))
            transform.position = savedPosition;
    }

    public void ApplyRecordedMotion(bool ignoreTarget)
    {
        rootMotion.UpdateMotion();
        Vector3 delta = rootMotion.deltaPosition;
        if (chaseTarget == null || ignoreTarget)
        {
            ApplyRootDelta(delta);
            return;
        }
        Vector3 predicted = transform.position + transform.rotation * delta;
        Vector3 gap = Flat(chaseTarget.position - predicted);
        float minGap = ZExtent(chaseTarget) + ZExtent(transform);
        if (gap.sqrMagnitude < minGap * minGap || Vector3.Dot(transform.forward, gap) <= 0f)
            return;
        ApplyRootDelta(delta);
    }

    public void ApplyRootDelta(Vector3 delta)
    {
        transform.Translate(delta, Space.Self);
        UndoIfInWall();
    }
}
