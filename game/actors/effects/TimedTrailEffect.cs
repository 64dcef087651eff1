using System.Collections;
using VarurIzorov;

// Sits on the per-step effect of a combo: its animation follows the attacker's playback speed, it
// destroys itself after its lifetime, and it switches its weapon-trail child on and off.
public class TimedTrailEffect : MonoBehaviour
{
    public Object reserved;
    public WeaponTrail trail;
    public float lifetime;
    public float trailOnTime;
    public float trailOffTime;
    public float speed = 1.0f;

    public void Init(float speed)
    {
        this.speed = speed > 0f ? speed : 1f;
        if (animation != null && animation.clip != null)
        {
            AnimationState state = animation[animation.clip.name];
            if (state != null)
                state.speed = this.speed;
        }
        Destroy(gameObject, (1f / this.speed) * lifetime);
        trail = GetComponentInChildren<WeaponTrail>();
        if (trail != null)
        {
            trail.Init();
            trail.SetActive(false);
        }
    }

    void Start() { StartCoroutine("RunTrail"); }

    // Without a trail child the times pass with nothing to switch.
    IEnumerator RunTrail()
    {
        yield return new WaitForSeconds(trailOnTime / speed);
        if (trail != null)
        {
            trail.emit = true;
            trail.SetActive(true);
        }
        yield return new WaitForSeconds(trailOffTime / speed);
        if (trail != null)
        {
            trail.emit = false;
            trail.SetActive(false);
        }
    }
}
