using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using Object = VarurIzorov.Object;

// A trap of a battle scene: it fires every interval and hurts each actor inside its area once per
// firing, harder on later stages.
public class HazardTrap : MonoBehaviour
{
    const string TrapRoutine = "RunTrap";

    public GameObject effectPrefab;
    public AnimationClip fireClip;
    public AudioClip fireSound;
    public HitInfo hitInfo = new HitInfo();
    public List<Transform> hitList = new List<Transform>();
    public int mode;
    public bool playersOnly = true;
    public float startDelay = 1.0f;
    public float interval = 5.0f;
    public int baseDamage = 100;
    public float radius = 1.0f;
    public float depthLimit = -1.0f;
    public float activeTime = 1.0f;

    void OnEnable() { StartCoroutine(TrapRoutine); }

    void OnDisable() { StopCoroutine(TrapRoutine); }

    // The stage level's damage: one more base step every five levels, raised on the late stages.
    public static int DamageAt(int level, int baseDamage)
    {
        float damage = (level / 5 + 1) * baseDamage;
        if (level >= 15 && level < 25)
            damage *= 1.25f;
        else if (level >= 25 && level < 30)
            damage *= 1.8f;
        else if (level >= 30 && level <= 40)
            damage *= 2.5f;
        return (int)damage;
    }

    IEnumerator RunTrap()
    {
        if (startDelay > 0f)
            yield return new WaitForSeconds(startDelay);
        while (true)
        {
            yield return new WaitForSeconds(interval);
            GameObject effect = null;
            if (mode == 0 && effectPrefab != null)
                effect = (GameObject)Instantiate(effectPrefab, transform.position, transform.rotation);
            else if (mode == 1 && fireClip != null && animation != null && animation[fireClip.name] != null)
            {
                animation[fireClip.name].time = 0f;
                animation.Play(fireClip.name);
            }
            if (fireSound != null)
                SoundObjectManager.Instance.PlayClip(fireSound, transform.position, Random.Range(0.45f, 0.52f),
                                                     Random.Range(0.98f, 1.02f));
            hitList.Clear();
            int mask = playersOnly ? 1 << ActorController.CharacterLayer : ActorController.HittableLayersMask;
            for (float t = 0f; t < activeTime; t += Time.deltaTime)
            {
                HurtInside(mask);
                yield return null;
            }
            if (effect != null)
                Destroy(effect, 1.0f);
        }
    }

    void HurtInside(int mask)
    {
        Vector3 centre = transform.position;
        foreach (Collider inside in Physics.OverlapSphere(centre, radius * transform.localScale.x, mask))
        {
            // A hit may destroy anything, the trap included.
            if (this == null)
                return;
            if (inside == null || hitList.Contains(inside.transform))
                continue;
            Vector3 d = inside.transform.position - centre;
            d.y = 0f;
            float along = Vector3.Dot(d, transform.forward);
            if (depthLimit > 0.01f && along * along > depthLimit * depthLimit)
                continue;
            var actor = inside.transform.GetComponent<ActorController>();
            if (actor == null)
                continue;
            GameDataManager data = GameDataManager.Instance;
            int level = data != null ? data.StageNumber : 0;
            hitList.Add(inside.transform);
            actor.TakeHit(transform, DamageAt(level, baseDamage), hitInfo);
        }
    }
}
