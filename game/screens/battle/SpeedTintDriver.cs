using VarurIzorov;

// Feeds the colour of its own material with a blend between two values by how fast the watched
// actor moves against its own movement speed, sampled every fifth frame. A stage's driver without a
// target watches the local player's character, which comes to the stage from the menu.
public class SpeedTintDriver : MonoBehaviour
{
    // The main colour, which every shader of the stages reads.
    public const string PropertyName = "_Color";
    const int SampleEvery = 5;

    public Transform target;
    public Vector4 slowValue;
    public Vector4 fastValue;
    public Vector3 lastPosition;
    public float referenceSpeed;

    bool watchLocal;

    void Awake() { watchLocal = target == null; }

    void Start() { Watch(target); }

    void Watch(Transform watched)
    {
        target = watched;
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
        // The character may come after the stage has started.
        if (target == null && watchLocal)
        {
            CharacterRegistry registry = CharacterRegistry.Instance;
            Watch(registry == null ? null : registry.GetLocalCharacter());
        }
        if (Time.timeScale == 0f || Time.frameCount % SampleEvery != 0 || target == null || renderer == null)
            return;
        Vector3 now = target.position;
        renderer.material.SetVector(PropertyName, Blend(slowValue, fastValue, Vector3.Distance(lastPosition, now),
                                                        Time.deltaTime, referenceSpeed));
        lastPosition = now;
    }
}
