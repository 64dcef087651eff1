using System.Collections;
using VarurIzorov;

// A volley of path bolts in rings, the outer ring first, each ring's bolts at the given yaws.
public class PathBoltSpawner : ProjectileBase
{
    public GameObject boltPrefab;
    public string pathName;
    public float[] yaws = new float[0];
    public int rings = 3;
    const float LandedSeconds = 0.3f;

    public override void Init(int damageValue, Transform owner, Transform target, int attackIndex, HitInfo hit,
                              Transform anchor, bool critical)
    {
        base.Init(damageValue, owner, target, attackIndex, hit, anchor, critical);
        StartCoroutine("Volley");
    }

    IEnumerator Volley()
    {
        Vector3[] path = NamedPath.GetPath(pathName);
        for (int ring = rings - 1; ring >= 0; ring--)
        {
            float scale = (ring + 1) / (float)rings;
            foreach (float yaw in yaws)
            {
                var copy = boltPrefab != null
                               ? (GameObject)Instantiate(boltPrefab, transform.position, transform.rotation)
                               : null;
                var bolt = copy != null ? copy.GetComponent<PathBolt>() : null;
                if (bolt == null)
                    continue;
                bolt.JoinTally(tally);
                bolt.Init(damageValue, owner, target, attackIndex, hit, null, critical);
                bolt.SetPath(path, scale, yaw);
                // A bolt stays where it lands; gone a moment after its strike.
                Destroy(copy, bolt.flightTime + LandedSeconds);
                yield return new WaitForSeconds(Random.Range(0.01f, 0.08f));
            }
        }
        Destroy(gameObject);
    }
}
