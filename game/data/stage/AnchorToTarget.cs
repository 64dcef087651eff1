using VarurIzorov;

// Keeps its object at a target's position plus an offset that turns with the target; only the
// position is written. Late, so it follows the target after its animation. A stage's anchor without
// a target keeps to the local player's character, which comes to the stage from the menu.
public class AnchorToTarget : MonoBehaviour
{
    public Transform target;
    public Vector3 offset;

    bool followLocal;

    void Awake() { followLocal = target == null; }

    void LateUpdate()
    {
        // The character may come after the stage has started.
        PlayerCharacterController local = target == null && followLocal ? StageScene.LocalPlayer : null;
        if (local != null)
            target = local.transform;
        if (target == null)
            return;
        transform.position = target.position + target.rotation * offset;
    }
}
