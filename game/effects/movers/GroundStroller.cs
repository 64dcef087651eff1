using VarurIzorov;

// Walks its character controller to and fro between two points over whatever ground lies between,
// facing the way it goes; it starts just above the ground under it (on the "Ignore Raycast" layer, so
// the ray down passes its own capsule).
public class GroundStroller : MonoBehaviour
{
    public Vector3 pointA;
    public Vector3 pointB;
    public float speed = 1.0f;
    // How near a point, across the ground, counts as there.
    public float arrival = 0.3f;
    // The gap left under it at the start, which its first steps under gravity close.
    public float hover = 0.1f;

    CharacterController controller;
    bool towardB = true;

    void Start()
    {
        controller = GetComponent<CharacterController>();
        RaycastHit hit;
        // From well above, so ground higher than the placement is found too.
        if (controller != null &&
            Physics.Raycast(transform.position + Vector3.up * 50.0f, Vector3.down, out hit, 100.0f))
            transform.position = hit.point + Vector3.up * hover;
    }

    void Update()
    {
        if (controller == null)
            return;
        Vector3 toward = (towardB ? pointB : pointA) - transform.position;
        toward.y = 0.0f;
        if (toward.magnitude <= arrival)
        {
            towardB = !towardB;
            return;
        }
        Vector3 heading = toward.normalized;
        transform.rotation = Quaternion.LookRotation(heading);
        controller.SimpleMove(heading * speed);
    }
}
