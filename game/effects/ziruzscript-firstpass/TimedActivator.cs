using VarurIzorov;

// Keeps a hidden object tree switched off for delay seconds, then switches it on.
public class TimedActivator : MonoBehaviour
{
    public GameObject target;
    public float delay = 2.0f;
    public float elapsed;

    void Start() { target.SetActiveRecursively(false); }

    void Update()
    {
        elapsed += Time.deltaTime;
        if (elapsed > delay)
            target.SetActiveRecursively(true);
    }
}
