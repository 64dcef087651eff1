using VarurIzorov;

// Keeps its object at a target's position plus an offset that turns with the target; only the
// position is written. Late, so it follows the target after its animation.
public class AnchorToTarget : MonoBehaviour
{
    public Transform target;
    public Vector3 offset;

    void LateUpdate()
    {
        if (target == null)
            return;
        transform.position = target.position + target.rotation * offset;
    }
}
