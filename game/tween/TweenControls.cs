using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Pause, resume, stop and count running tweens: those on an object (and its descendants), or every
// tween the registry names. A kind text selects the tweens whose kind followed by their variant
// begins with it, in any case; a label selects by exact equality.
public partial class TweenEngine
{
    static bool KindMatches(string kindAndVariant, string given)
    {
        return kindAndVariant.Length >= given.Length &&
               string.Compare(kindAndVariant, 0, given, 0, given.Length, StringComparison.OrdinalIgnoreCase) == 0;
    }

    bool MatchesKind(string given) { return KindMatches(kind + variant, given); }

    static bool RecordMatchesKind(Hashtable record, string given)
    {
        return KindMatches((record["kind"] as string) + (record["variant"] as string), given);
    }

    // The object's tweens, then with children every descendant's, parents before their children.
    static void ForEachTweenOn(GameObject target, bool includeChildren, Predicate<TweenEngine> select,
                               Action<TweenEngine> act)
    {
        if (!target)
            return;
        foreach (TweenEngine tween in target.GetComponents(typeof(TweenEngine)))
            if (select(tween))
                act(tween);
        if (!includeChildren)
            return;
        foreach (Transform child in target.transform)
            ForEachTweenOn(child.gameObject, true, select, act);
    }

    // The hosts of the registry's records, in registry order, copied first so that stopping tweens
    // cannot make the walk skip any; records whose host is gone are passed over.
    static List<GameObject> RegistryHosts()
    {
        var hosts = new List<GameObject>(registry.Count);
        for (int i = registry.Count - 1; i >= 0; --i)
        {
            var host = registry[i]["host"] as GameObject;
            if (host)
                hosts.Add(host);
        }
        return hosts;
    }

    static bool All(TweenEngine tween) { return true; }

    // A second pause would take the time already waited off the delay once more.
    static void Pause(TweenEngine tween)
    {
        if (tween.isPaused)
            return;
        if (tween.delay > 0f)
        {
            tween.delay -= Time.time - tween.delayStartedAt;
            tween.StopCoroutine("WaitDelay");
        }
        tween.isPaused = true;
        tween.enabled = false;
    }

    static void Resume(TweenEngine tween) { tween.enabled = true; }

    static void Stop(TweenEngine tween) { tween.Finish(); }

    public static void PauseTweensOn(GameObject target, bool includeChildren = false)
    {
        ForEachTweenOn(target, includeChildren, All, Pause);
    }

    public static void PauseTweensOfKindOn(GameObject target, string kind, bool includeChildren = false)
    {
        ForEachTweenOn(target, includeChildren, tween => tween.MatchesKind(kind), Pause);
    }

    public static void PauseAllTweens()
    {
        foreach (GameObject host in RegistryHosts())
            PauseTweensOn(host);
    }

    public static void PauseAllTweensOfKind(string kind)
    {
        foreach (GameObject host in RegistryHosts())
            PauseTweensOfKindOn(host, kind);
    }

    public static void ResumeTweensOn(GameObject target, bool includeChildren = false)
    {
        ForEachTweenOn(target, includeChildren, All, Resume);
    }

    public static void ResumeTweensOfKindOn(GameObject target, string kind, bool includeChildren = false)
    {
        ForEachTweenOn(target, includeChildren, tween => tween.MatchesKind(kind), Resume);
    }

    public static void ResumeAllTweens()
    {
        foreach (GameObject host in RegistryHosts())
            ResumeTweensOn(host);
    }

    public static void ResumeAllTweensOfKind(string kind)
    {
        foreach (GameObject host in RegistryHosts())
            ResumeTweensOfKindOn(host, kind);
    }

    // A stopped tween leaves its object where it is.
    public static void StopTweensOn(GameObject target, bool includeChildren = false)
    {
        ForEachTweenOn(target, includeChildren, All, Stop);
    }

    public static void StopTweensOfKindOn(GameObject target, string kind, bool includeChildren = false)
    {
        ForEachTweenOn(target, includeChildren, tween => tween.MatchesKind(kind), Stop);
    }

    public static void StopTweensWithLabelOn(GameObject target, string label, bool includeChildren = false)
    {
        ForEachTweenOn(target, includeChildren, tween => tween.label == label, Stop);
    }

    // Records whose host no longer carries a tween go too.
    public static void StopAllTweens()
    {
        foreach (GameObject host in RegistryHosts())
            StopTweensOn(host);
        registry.Clear();
    }

    public static void StopAllTweensOfKind(string kind)
    {
        foreach (GameObject host in RegistryHosts())
            StopTweensOfKindOn(host, kind);
    }

    public static void StopAllTweensWithLabel(string label)
    {
        foreach (GameObject host in RegistryHosts())
            StopTweensWithLabelOn(host, label);
    }

    public static int CountAllTweens() { return CountRecords(record => true); }

    public static int CountAllTweensOfKind(string kind)
    {
        return CountRecords(record => RecordMatchesKind(record, kind));
    }

    static int CountRecords(Predicate<Hashtable> select)
    {
        int count = 0;
        foreach (Hashtable record in registry)
            if ((record["host"] as GameObject) && select(record))
                ++count;
        return count;
    }

    public static int CountTweensOn(GameObject target)
    {
        int count = 0;
        ForEachTweenOn(target, false, All, tween => ++count);
        return count;
    }

    public static int CountTweensOfKindOn(GameObject target, string kind)
    {
        int count = 0;
        ForEachTweenOn(target, false, tween => tween.MatchesKind(kind), tween => ++count);
        return count;
    }
}
