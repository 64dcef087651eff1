using System.Collections;
using VarurIzorov;

// Bursts pieces out of the ground one after another, each in the next of its directions, each
// striking what stands where it comes up, with a small shake; it goes after its time and a linger.
public class GroundBurstSpawner : ProjectileBase
{
    const string BurstShake = "GroundBurst";

    public GameObject[] piecePrefabs = new GameObject[0];
    public CameraFollow cameraFollow;
    public Vector3[] directions = { Vector3.zero, Vector3.forward, Vector3.left, Vector3.right, Vector3.back };
    public Vector3 offset;
    public float hitRadius = 1.0f;
    public float linger = 1.5f;
    public int count;
    public float duration;
    public float spacing;
    public Vector3 angleJitter;
    public bool sameRotationForAll;
    public bool detachPieces;
    public bool rotationChosen;
    public int prefabIndex;
    public Vector3 spawnPosition;
    public Vector3 pieceAngles;
    public float timer;
    public int spawned;
    public float interval;

    void Start()
    {
        cameraFollow = Camera.main != null ? Camera.main.GetComponent<CameraFollow>() : null;
        interval = count > 0 ? duration / count : duration;
        Vector3 p = transform.position + transform.rotation * offset;
        RaycastHit ground;
        if (Physics.Raycast(transform.position + Vector3.up * 3f, Vector3.down, out ground, 5f,
                            ActorController.GroundMask))
            p.y = ground.point.y;
        transform.position = p;
        StartCoroutine("Lifetime");
    }

    IEnumerator Lifetime()
    {
        yield return new WaitForSeconds(duration + linger);
        Destroy(gameObject);
    }

    // One piece a frame at most, count + 1 in all.
    protected override void Update()
    {
        timer += Time.deltaTime;
        if (timer <= interval || spawned > count)
            return;
        prefabIndex = piecePrefabs.Length > 0 ? Random.Range(0, piecePrefabs.Length) : -1;
        Vector3 direction = directions.Length > 0 ? directions[spawned % directions.Length] : Vector3.zero;
        spawnPosition = transform.position + transform.rotation * (direction * spacing);
        if (!sameRotationForAll || !rotationChosen)
        {
            Quaternion r = transform.rotation;
            pieceAngles = new Vector3(r.x + Random.value * angleJitter.x * 2f - angleJitter.x,
                                      r.y + Random.value * angleJitter.y * 2f - angleJitter.y,
                                      r.z + Random.value * angleJitter.z * 2f - angleJitter.z);
            rotationChosen = true;
        }
        if (prefabIndex >= 0 && piecePrefabs[prefabIndex] != null)
        {
            var piece = (GameObject)Instantiate(piecePrefabs[prefabIndex], spawnPosition, transform.rotation);
            piece.transform.Rotate(pieceAngles.x, pieceAngles.y, pieceAngles.z);
            if (!detachPieces)
                piece.transform.parent = transform;
        }
        var ownerActor = owner != null ? owner.GetComponent<ActorController>() : null;
        bool scaled = ownerActor != null && ownerActor.hasActionData && ownerActor is PlayerCharacterController;
        foreach (Collider c in Physics.OverlapSphere(spawnPosition, hitRadius, ActorController.HittableLayersMask))
            if (DeliverBurst(c, ownerActor, scaled))
                critical = false;
        if (cameraFollow != null)
            cameraFollow.Shake(BurstShake, Mathf.Max(0.1f, interval - 0.1f));
        timer -= interval;
        spawned++;
    }

    // An owner without an actor has no side to spare: the burst strikes every actor.
    bool DeliverBurst(Collider c, ActorController ownerActor, bool scaled)
    {
        var victim = c.GetComponent<ActorController>();
        if (victim == null || victim.state == ActorState.Dead)
            return false;
        if (ownerActor != null && ownerActor.faction == victim.faction)
            return false;
        int damage = scaled ? ownerActor.ComputeOutgoingDamage(damageValue) : damageValue;
        victim.ReceiveHit(owner, attackIndex, 0, 0, damage, hit, true, critical, origin, originYaw);
        Tally(victim);
        return true;
    }
}
