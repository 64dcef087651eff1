using System.Collections;
using VarurIzorov;

// Follows a target for a moment while it changes colour and size, then hides itself. A marker the
// scene gives no target marks the local player's character each time the stage shows it.
public class TargetMarker : MonoBehaviour
{
    const string MarkerRoutine = "FollowTarget";

    public Transform target;
    public float duration = 0.2f;
    public Color colorFrom = Color.white;
    public Color colorTo = Color.white;
    public Vector3 scaleFrom = Vector3.one;
    public Vector3 scaleTo = Vector3.one;
    public Vector3 aimDirection = Vector3.zero;

    bool markLocal;

    void Awake() { markLocal = target == null; }

    void OnEnable()
    {
        if (!markLocal)
            return;
        CharacterRegistry registry = CharacterRegistry.Instance;
        SetTarget(registry == null ? null : registry.GetLocalCharacter());
    }

    public void SetTarget(Transform t)
    {
        target = t;
        if (t == null)
            return;
        aimDirection = t.position - transform.position;
        aimDirection.y = 0f;
        StartCoroutine(MarkerRoutine);
    }

    IEnumerator FollowTarget()
    {
        for (float t = 0f; t < duration && target != null; t += Time.deltaTime)
        {
            float f = t / duration;
            if (renderer != null)
                renderer.material.color = Color.Lerp(colorFrom, colorTo, f);
            transform.localScale = Vector3.Lerp(scaleFrom, scaleTo, f);
            Vector3 d = target.position - transform.position;
            d.y = 0f;
            // The target crossed to the other side.
            if (Vector3.Dot(aimDirection, d) < 0f)
                break;
            if (d.sqrMagnitude > 0.000001f)
                transform.rotation = Quaternion.LookRotation(d);
            yield return null;
        }
        target = null;
        gameObject.active = false;
    }
}
