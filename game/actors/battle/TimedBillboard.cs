using VarurIzorov;

// Faces the main camera and hides itself after its lifetime; a lifetime not above 0 is unlimited.
public class TimedBillboard : MonoBehaviour
{
    public float lifetime = -1.0f;
    public float remaining;

    void OnEnable() { remaining = lifetime; }

    void LateUpdate()
    {
        if (lifetime > 0f && remaining <= 0f)
        {
            gameObject.SetActiveRecursively(false);
            return;
        }
        Camera main = Camera.main;
        if (main != null)
        {
            Vector3 towards = main.transform.position - transform.position;
            if (towards.sqrMagnitude > 0.000001f)
                transform.rotation = Quaternion.LookRotation(towards);
        }
        remaining -= Time.deltaTime;
    }
}
