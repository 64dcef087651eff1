using VarurIzorov;

// Feeds a vector of its own material, read by the shader, with a blend between two values by how
// fast the watched actor moves against its own movement speed, sampled every fifth frame.
public class SpeedTintDriver : MonoBehaviour
{
    public const string PropertyName = "_SpeedTint";
    const int SampleEvery = 5;

    public Transform target;
    public Vector4 slowValue;
    public Vector4 fastValue;
    public Vector3 lastPosition;
    public float referenceSpeed;

    void Start()
    {
        if (target == null)
            return;
        lastPosition = target.position;
        var actor = target.GetComponent(typeof(ActorController)) as ActorController;
        if (actor != null)
            referenceSpeed = actor.motion.moveSpeed;
    }

    // The distance of five frames over one frame's time: a fifth of the speed already reads as full.
    // A target with no speed of its own to compare with stays at the slow value.
    public static Vector4 Blend(Vector4 slow, Vector4 fast, float distance, float frameTime, float reference)
    {
        if (!(reference > 0f) || !(frameTime > 0f))
            return slow;
        return Vector4.Lerp(slow, fast, distance / frameTime / reference);
    }

    void Update()
    {
        if (Time.timeScale == 0f || Time.frameCount % SampleEvery != 0 || target == null || renderer == null)
            return;
        Vector3 now = target.position;
        renderer.material.SetVector(PropertyName, Blend(slowValue, fastValue, Vector3.Distance(lastPosition, now), Time.deltaTime, referenceSpeed));
        lastPosition = now;
    }
}
