using System.Collections;
using VarurIzorov;

// The notice badge of a menu button: shown, when the button appears, by the skill, item or chat
// flags it follows (the last enabled one decides), and pulsed to 1.5 times its size every 2 s.
public class NoticeBadge : MonoBehaviour
{
    public const string BadgeName = "Badge";
    static readonly Vector3 Grown = new Vector3(1.5f, 1.5f, 1.5f);
    const float GrowSeconds = 0.3f;

    public Transform badge;
    public bool useItemNotice;
    public bool useSkillNotice;
    public bool useChatNotice;

    void OnEnable()
    {
        badge = TransformSearch.FindChild(transform, BadgeName);
        if (badge == null)
            return;
        if (useSkillNotice)
            badge.gameObject.SetActiveRecursively(GameState.GetSkillNotice());
        if (useItemNotice)
            badge.gameObject.SetActiveRecursively(GameState.GetItemNotice());
        if (useChatNotice && GameFlowController.Instance != null)
        {
            ChatPanel chat = ChatPanel.Find();
            badge.gameObject.SetActiveRecursively(chat != null && chat.HasUnread);
        }
        if (badge.gameObject.active)
            StartCoroutine("Pulse");
    }

    IEnumerator Pulse()
    {
        KitAnimation.Interpolator easing = KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.CubicOut);
        do
        {
            yield return new WaitForSeconds(2.0f);
            if (badge == null)
                yield break;
            KitScaleAnimation.Launch(badge.gameObject, KitAnimation.ANIM_MODE.FromTo, Vector3.one, Grown, easing,
                                     GrowSeconds, 0, null, null);
            yield return new WaitForSeconds(0.1f);
            if (badge == null)
                yield break;
            KitScaleAnimation.Launch(badge.gameObject, KitAnimation.ANIM_MODE.FromTo, Grown, Vector3.one, easing,
                                     GrowSeconds, 0, null, null);
        } while (badge != null && badge.gameObject.active);
    }
}
