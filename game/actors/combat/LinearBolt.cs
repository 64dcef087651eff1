using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// A bolt that flies straight ahead for its lifetime and strikes the actors it passes, one or, when
// it pierces, every one. Its hits arrive from the trigger relay on its own object; without one it
// never hits.
public class LinearBolt : ProjectileBase
{
    public List<ParticleSystem> particles = new List<ParticleSystem>();
    public Behaviour pulseBehaviour;
    public TriggerRelay relay;
    public float lifetime = 2.0f;
    public float speed = 5.0f;
    public float armDelay;
    public bool pierce;
    public float pulseTime = 0.2f;
    public bool hasHit;
    public bool armed;
    public bool eased;

    void Start()
    {
        relay = GetComponent<TriggerRelay>();
        if (relay != null)
            relay.triggered += Struck;
        if (pulseBehaviour != null)
            pulseBehaviour.enabled = false;
        StartCoroutine("Flight");
    }

    IEnumerator Flight()
    {
        foreach (ParticleSystem system in particles)
            if (system != null)
                system.Play();
        hasHit = false;
        Vector3 start = transform.position;
        Vector3 end = start + transform.forward * (speed * lifetime);
        for (float t = 0f; t < lifetime;)
        {
            yield return null;
            t += Time.deltaTime;
            if (t > armDelay)
                armed = true;
            if (eased)
            {
                float u = t / lifetime;
                transform.position =
                    new Vector3(EaseMath.EaseOutCubic(start.x, end.x, u), EaseMath.EaseOutCubic(start.y, end.y, u),
                                EaseMath.EaseOutCubic(start.z, end.z, u));
            }
            else
            {
                transform.position += transform.forward * (speed * Time.deltaTime);
            }
        }
        Destroy(gameObject);
    }

    void Struck(Collider other)
    {
        if (owner == null || other.transform == owner || !armed || (!pierce && hasHit))
            return;
        int layer = other.gameObject.layer;
        if (((1 << layer) & ActorController.HittableLayersMask) == 0)
            return;
        if (!Deliver(other))
            return;
        critical = false;
        hasHit = true;
        if (pierce)
            return;
        foreach (ParticleSystem system in particles)
        {
            if (system == null)
                continue;
            system.Stop();
            system.Clear();
        }
        StopAllCoroutines();
        Destroy(gameObject);
    }

    IEnumerator Pulse()
    {
        if (pulseBehaviour == null)
            yield break;
        pulseBehaviour.enabled = true;
        yield return new WaitForSeconds(pulseTime);
        pulseBehaviour.enabled = false;
    }
}
