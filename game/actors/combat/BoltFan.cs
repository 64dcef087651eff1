using System.Collections;
using VarurIzorov;

// Fires rings of bolts in a fan from before its owner: one bolt ahead, then for each ring one ahead
// and one each 40 degrees to the sides, farther out ring by ring.
public class BoltFan : ProjectileBase
{
    static readonly float[] Yaws = { 0f, 40f, -40f };

    public Transform projectilePrefab;
    public float ringInterval = 0.3f;
    public float ringSpacing = 1.2f;
    public int ringCount = 10;

    void Start() { StartCoroutine("Fire"); }

    IEnumerator Fire()
    {
        Quaternion rot = owner != null ? owner.rotation : transform.rotation;
        Vector3 p = (owner != null ? owner.position : transform.position) + rot * (Vector3.forward * 1.5f);
        Launch(p, rot);
        for (int ring = 1; ring <= ringCount; ring++)
        {
            foreach (float yaw in Yaws)
            {
                Quaternion r = rot * Quaternion.Euler(0f, yaw, 0f);
                Launch(p + r * (Vector3.forward * ringSpacing * ring), r);
            }
            yield return new WaitForSeconds(ringInterval);
        }
        Destroy(gameObject);
    }

    void Launch(Vector3 at, Quaternion rotation)
    {
        if (projectilePrefab == null)
            return;
        var copy = (Transform)Instantiate(projectilePrefab, at, rotation);
        var projectile = copy != null ? copy.GetComponent<ProjectileBase>() : null;
        if (projectile == null)
            return;
        projectile.JoinTally(tally);
        projectile.Init(damageValue, owner, target, attackIndex, hit, anchor, critical);
    }
}
