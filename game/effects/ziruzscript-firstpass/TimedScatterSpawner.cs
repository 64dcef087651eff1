using VarurIzorov;

// Spawns count prefabs over duration seconds at random spots and turns around itself, one every
// duration / count seconds, set free or kept as children.
public class TimedScatterSpawner : MonoBehaviour
{
    public GameObject[] prefabs;
    public float chosenIndex;
    public int count = 3;
    public float duration = 1.0f;
    public Vector3 positionSpread = Vector3.zero;
    public Vector3 rotationSpread = new Vector3(0, 180, 0);
    public bool randomizeRotationOnce;
    public bool rotationChosen;
    public bool detached = true;
    public Vector3 spawnPosition;
    public Vector3 spawnRotation;
    public float timer;
    public int spawned;
    public float interval;

    protected virtual void Start() { interval = duration / count; }

    static float Spread(float spread) { return Random.value * spread - spread * 0.5f; }

    void Update()
    {
        timer += Time.deltaTime;
        if (timer <= interval || spawned >= count || prefabs == null || prefabs.Length == 0)
            return;
        // The draw includes 1, which would pick one past the last prefab.
        chosenIndex = Mathf.Min(Mathf.Floor(Random.value * prefabs.Length), prefabs.Length - 1);
        Vector3 position = transform.position;
        spawnPosition =
            position + new Vector3(Spread(positionSpread.x), Spread(positionSpread.y), Spread(positionSpread.z));
        if (!(randomizeRotationOnce && rotationChosen))
        {
            Quaternion own = transform.rotation;
            spawnRotation = new Vector3(own.x + Random.value * rotationSpread.x * 2 - rotationSpread.x,
                                        own.y + Random.value * rotationSpread.y * 2 - rotationSpread.y,
                                        own.z + Random.value * rotationSpread.z * 2 - rotationSpread.z);
            rotationChosen = true;
        }
        var instance = (GameObject)Instantiate(prefabs[(int)chosenIndex], spawnPosition, transform.rotation);
        instance.transform.Rotate(spawnRotation);
        if (!detached)
            instance.transform.parent = transform;
        timer -= interval;
        ++spawned;
    }
}
