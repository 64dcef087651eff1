using System.Collections;
using VarurIzorov;

// A strike placed at (or about) the target that lands after a delay and hits one actor at most.
public class DelayedStrike : ProjectileBase
{
    public float radius = 1.6f;
    public float delay = 1.0f;
    public float activeTime = 2.0f;
    public int placementSector;

    public override void Init(int damageValue, Transform owner, Transform target, int attackIndex, HitInfo hit,
                              Transform anchor, bool critical)
    {
        base.Init(damageValue, owner, target, attackIndex, hit, anchor, critical);
        Place();
        foreach (ParticleSystem system in GetComponentsInChildren<ParticleSystem>())
            system.Play();
        StartCoroutine(Strike());
    }

    // Without a target the strike has nowhere to land and goes.
    public void Place()
    {
        if (target == null)
        {
            Destroy(gameObject);
            return;
        }
        Vector3 p = target.position;
        if (placementSector != 0)
            p +=
                (target.rotation * Quaternion.Euler(0f, placementSector * 45f, 0f)) * (Vector3.forward * 4.5f * radius);
        transform.position = p;
        RaycastHit ground;
        if (!Physics.Raycast(p + Vector3.up * 3f, Vector3.down, out ground, 5f, ActorController.GroundMask))
            Destroy(gameObject);
    }

    void Start() { Destroy(gameObject, delay + activeTime); }

    IEnumerator Strike()
    {
        yield return new WaitForSeconds(delay);
        var ownerActor = owner != null ? owner.GetComponent<ActorController>() : null;
        for (float t = 0f; t < activeTime; t += Time.deltaTime)
        {
            if (ownerActor != null)
                foreach (Collider c in Physics.OverlapSphere(transform.position, radius,
                                                             ActorController.HittableLayersMask))
                    if (Deliver(c))
                        yield break;
            yield return null;
        }
    }
}
