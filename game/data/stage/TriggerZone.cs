using VarurIzorov;

// What a trigger zone does to its target once the entries it waits for have come.
public enum TriggerZoneAction
{
    Fire = 0,
    Replace = 1,
    Show = 2,
    Enable = 3,
    Animate = 4,
    Hide = 5,
}

// A trigger volume that counts the local player's entries (the character layer only) and, when the
// count runs out, fires its step, swaps its target for a prefab, shows, enables, animates or hides
// it; with `repeat` every later entry acts again. Only the device that computes combat completes
// the step itself.
public class TriggerZone : StageTrigger
{
    public Object target;
    public Object prefab;
    public int action;
    public int remaining = 1;
    public bool repeat;

    public override void Reset()
    {
        base.Reset();
        remaining = 1;
    }

    public void OnTriggerEnter(Collider other)
    {
        if (other == null || other.gameObject.layer != ActorController.CharacterLayer || !PrerequisiteMet())
            return;
        remaining--;
        // The count acts when it runs out; before that never, after it only with `repeat`.
        if (remaining > 0 || (remaining < 0 && !repeat))
            return;
        ZoneLog.Entered(this, other);
        if (StageScene.Offline)
            triggered = true;
        GameObject targetObject = TargetObject();
        switch ((TriggerZoneAction)action)
        {
        case TriggerZoneAction.Fire: TryFire(); break;
        case TriggerZoneAction.Replace:
            if (prefab != null)
            {
                Transform at = targetObject.transform;
                Instantiate(prefab, at.position, at.rotation);
                Destroy(targetObject);
            }
            break;
        case TriggerZoneAction.Show: targetObject.SetActiveRecursively(true); break;
        case TriggerZoneAction.Enable:
            var behaviour = target as Behaviour;
            if (behaviour != null)
                behaviour.enabled = true;
            break;
        case TriggerZoneAction.Animate:
            if (targetObject.animation != null)
                targetObject.animation.Play();
            break;
        case TriggerZoneAction.Hide: targetObject.SetActiveRecursively(false); break;
        }
    }

    // The target's game object: a component's own, the zone's when none is set.
    GameObject TargetObject()
    {
        var component = target as Component;
        if (component != null)
            return component.gameObject;
        var targetObject = target as GameObject;
        return targetObject != null ? targetObject : gameObject;
    }
}
