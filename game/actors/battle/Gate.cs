using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using Random = VarurIzorov.Random;

[Serializable]
public class GateSoundPair
{
    public AudioClip openSound;
    public AudioClip closeSound;
}

// A passage blocker of a battle scene: its colliders bar the way while it is closed, and it opens
// or closes with its own clip and a sound. Spawn points and scene scripts drive it, also when a
// character comes near. A request during a running movement is lost.
public class Gate : MonoBehaviour
{
    const string GateRoutine = "MoveGate";
    const int OccluderLayer = 23;
    const string OpensFormat = "{0} opens";

    public AnimationClip openClip;
    public AnimationClip closeClip;
    public List<GateSoundPair> soundPairs = new List<GateSoundPair>();
    public bool isOpen;
    public bool busy;
    public int soundIndex = -1;

    void Start()
    {
        StartCoroutine(GateRoutine, isOpen);
        if (soundPairs.Count > 0)
            soundIndex = Random.Range(0, soundPairs.Count);
    }

    public void Open()
    {
        if (!isOpen)
            StartCoroutine(GateRoutine, true);
    }

    public void Close()
    {
        if (isOpen)
            StartCoroutine(GateRoutine, false);
    }

    public void PlayGateSound(bool open)
    {
        if (soundIndex < 0 || soundIndex >= soundPairs.Count || soundPairs[soundIndex] == null)
            return;
        AudioClip clip = open ? soundPairs[soundIndex].openSound : soundPairs[soundIndex].closeSound;
        if (clip != null)
            SoundObjectManager.Instance.PlayClip(clip, transform.position, 1.0f, Random.Range(0.98f, 1.02f));
    }

    public void OperateWhenNear(Transform who, bool open, float range) { StartCoroutine(WatchFor(who, open, range)); }

    IEnumerator MoveGate(bool open)
    {
        if (busy)
            yield break;
        if (open)
            GameLog.Log(string.Format(OpensFormat, name));
        PlayGateSound(open);
        if (!open)
            foreach (Collider blocker in GetComponentsInChildren<Collider>())
                blocker.enabled = true;
        isOpen = open;
        busy = true;
        AnimationClip clip = open ? openClip : closeClip;
        if (clip != null && animation != null && animation[clip.name] != null)
        {
            animation.cullingType = AnimationCullingType.AlwaysAnimate;
            animation.Play(clip.name);
            yield return new WaitForSeconds(animation[clip.name].length);
        }
        if (open)
            foreach (Collider blocker in GetComponentsInChildren<Collider>())
                if (blocker.gameObject.layer != OccluderLayer)
                    blocker.enabled = false;
        busy = false;
    }

    IEnumerator WatchFor(Transform who, bool open, float range)
    {
        while (who != null)
        {
            Vector3 d = who.position - transform.position;
            d.y = 0f;
            if (open && d.sqrMagnitude < range * range)
            {
                Open();
                yield break;
            }
            if (!open && d.sqrMagnitude >= range * range && Vector3.Dot(transform.forward, d) < 0f)
            {
                Close();
                yield break;
            }
            yield return new WaitForSeconds(0.4f);
        }
    }
}
