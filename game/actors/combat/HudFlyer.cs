using System.Collections;
using VarurIzorov;

// A small world object the battle HUD sends flying to one of its elements: it speeds up (cubic) from
// where it is towards the point in front of the main camera under the element, and tells the HUD
// when it arrives. The part for the higher quality levels is hidden below them.
public class HudFlyer : MonoBehaviour
{
    public Component highQualityPart;

    void Start()
    {
        QualityManager quality = QualityManager.Instance;
        if (highQualityPart != null && (quality == null || !quality.IsHighQuality()))
            highQualityPart.gameObject.SetActiveRecursively(false);
    }

    public void Launch(Transform target, float duration, float delay) { StartCoroutine(Fly(target, duration, delay)); }

    IEnumerator Fly(Transform target, float duration, float delay)
    {
        if (delay > 0f)
            yield return new WaitForSeconds(delay);
        Vector3 start = transform.position;
        for (float t = 0f; t <= duration; t += Time.deltaTime)
        {
            // An element gone while the flyer was on its way ends the flight there.
            if (target == null)
                break;
            float u = duration > 0f ? Mathf.Min(1f, t / duration) : 1f;
            transform.position = start + (EndPoint(target) - start) * (u * u * u);
            yield return null;
        }
        if (ActorScene.Hud != null)
            ActorScene.Hud.OnFlyerArrived();
        Destroy(gameObject);
    }

    // The point at the battle camera's distance along the main camera's ray through the element as
    // the UI camera shows it.
    public static Vector3 EndPoint(Transform target)
    {
        Camera main = Camera.main;
        if (main == null)
            return target.position;
        Camera ui = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        Vector3 screen = (ui != null ? ui : main).WorldToScreenPoint(target.position);
        var follow = main.GetComponent<CameraFollow>();
        return main.ScreenPointToRay(screen).GetPoint(follow != null ? follow.distance : 0f);
    }
}
