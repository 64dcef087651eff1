using System;
using VarurIzorov;

// How many monsters of a spot may attack at once, plain and staggering apart, and how soon one may
// follow another.
[Serializable]
public class AttackerLimits
{
    public int maxPlain = 3;
    public float plainInterval = 1.0f;
    public int maxFlagged = 1;
    public float flaggedInterval = 2.0f;
    public int plainCount;
    public int flaggedCount;
    public float plainLastTime;
    public float flaggedLastTime;
}

// A gate that a trigger or a spawn group opens or closes: animated, it waits for the player to come
// near enough.
[Serializable]
public class GateAction
{
    public Gate gate;
    public bool open;
    public bool animated = true;

    public static void RunAll(GateAction[] actions)
    {
        if (actions == null || actions.Length == 0)
            return;
        PlayerCharacterController player = StageScene.LocalPlayer;
        Transform who = player == null ? null : player.transform;
        foreach (GateAction action in actions)
        {
            if (action == null || action.gate == null)
                continue;
            if (action.animated)
                action.gate.OperateWhenNear(who, action.open, action.open ? 4.0f : 2.5f);
            else if (action.open)
                action.gate.Open();
            else
                action.gate.Close();
        }
    }
}

// A scripted stage step: complete when its own condition is met and its prerequisite is complete;
// once complete it broadcasts its message to the target and all its children, once.
public class StageTrigger : MonoBehaviour, IAttackGate
{
    // The spawn points under a trigger start on its message, with the trigger as their attack gate.
    public const string FiredMessage = MonsterSpawnPoint.SpawnMessage;

    public StageTrigger prerequisite;
    public GameObject messageTarget;
    public AttackerLimits attackerLimits = new AttackerLimits();
    public bool triggered;
    public bool selfStart;
    public bool fired;

    public bool PrerequisiteMet() { return prerequisite == null || prerequisite.IsCompleted(); }

    public bool IsCompleted() { return PrerequisiteMet() && triggered; }

    public virtual void Reset()
    {
        triggered = false;
        fired = false;
    }

    public void Activate()
    {
        triggered = true;
        TryFire();
    }

    public bool TryFire()
    {
        if (fired || !IsCompleted())
            return false;
        fired = true;
        GameObject target = messageTarget != null ? messageTarget : gameObject;
        target.BroadcastMessage(FiredMessage, transform, SendMessageOptions.DontRequireReceiver);
        return true;
    }

    public static bool IsFlaggedAttacker(MobAttack attack) { return attack != null && attack.Staggers(); }

    public void RecordAttacker(MobAttack attack)
    {
        if (IsFlaggedAttacker(attack))
        {
            attackerLimits.flaggedCount++;
            attackerLimits.flaggedLastTime = Time.time;
        }
        else
        {
            attackerLimits.plainCount++;
            attackerLimits.plainLastTime = Time.time;
        }
    }

    public void ReleaseAttacker(MobAttack attack)
    {
        if (IsFlaggedAttacker(attack))
            attackerLimits.flaggedCount = Math.Max(attackerLimits.flaggedCount - 1, 0);
        else
            attackerLimits.plainCount = Math.Max(attackerLimits.plainCount - 1, 0);
    }

    // At most, not below: the limit plus one may be counted at once.
    public bool CanAcceptAttacker(MobAttack attack)
    {
        float now = Time.time;
        if (IsFlaggedAttacker(attack))
            return attackerLimits.flaggedCount <= attackerLimits.maxFlagged &&
                   now - attackerLimits.flaggedLastTime > attackerLimits.flaggedInterval;
        return attackerLimits.plainCount <= attackerLimits.maxPlain &&
               now - attackerLimits.plainLastTime > attackerLimits.plainInterval;
    }

    Transform IAttackGate.GateTransform
    {
        get {
            return transform;
        }
    }
    bool IAttackGate.CanStart(MobAttack attack) { return CanAcceptAttacker(attack); }
    void IAttackGate.OnStarted(MobAttack attack) { RecordAttacker(attack); }
    void IAttackGate.OnEnded(MobAttack attack) { ReleaseAttacker(attack); }
}
