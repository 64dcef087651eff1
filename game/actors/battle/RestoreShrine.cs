using System.Collections;
using VarurIzorov;

// An activated object that fills a player character's hit points or mana and then hides its body.
public class RestoreShrine : ActivatedObject
{
    const string HideRoutine = "HideBody";

    public Renderer bodyRenderer;
    // 0 hit points, 1 mana.
    public int restoreKind;

    public override bool Activate(Transform other)
    {
        if (!base.Activate(other))
            return false;
        var actor = other != null ? other.GetComponent<ActorController>() : null;
        if (actor == null || !actor.hasActionData)
            return false;
        StartCoroutine(HideRoutine);
        if (restoreKind == 0)
            actor.RestoreHp(float.MaxValue);
        else if (restoreKind == 1)
            actor.RestoreMp(float.MaxValue);
        return true;
    }

    IEnumerator HideBody()
    {
        AnimationState clip = openClip != null && animation != null ? animation[openClip.name] : null;
        if (clip != null)
            yield return new WaitForSeconds(clip.length);
        if (bodyRenderer != null)
            bodyRenderer.enabled = false;
    }
}
