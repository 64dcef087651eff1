using VarurIzorov;

// Circles its object around a target about the world's up axis while the showcase's rotation is on.
public class ShowcaseRotator : MonoBehaviour
{
    public Transform target;
    public float speed = 30;

    void Start() { EffectShowcase.rotationEnabled = true; }

    void Update()
    {
        if (EffectShowcase.rotationEnabled && target != null)
            transform.RotateAround(target.position, Vector3.up, speed * Time.deltaTime);
    }
}
