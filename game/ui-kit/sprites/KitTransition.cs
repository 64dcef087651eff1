using System;
using System.Collections.Generic;
using VarurIzorov;

// The animations a control or panel plays when it changes state: a list of kinds with one settings
// record each, a main subject and further subjects that the colour kinds also animate. Started, it
// hands itself to the pump and keeps a node per animation running for it, so that it can pause, end
// or finish them together and call its end delegate once when the last timed one ends. Nodes cycle
// between the running and the idle list and are never destroyed.
[Serializable]
public class KitTransition : IKitAnimationOwner
{
    public delegate void TransitionDelegate(KitTransition transition);

    public string name;
    public KitAnimation.ANIM_TYPE[] animationTypes = new KitAnimation.ANIM_TYPE[0];
    public KitAnimationSettings[] animationSettings = new KitAnimationSettings[0];
    [NonSerialized]
    KitLinkedList<LinkedItemBox<KitAnimation>> runningAnims;
    [NonSerialized]
    KitLinkedList<LinkedItemBox<KitAnimation>> idleNodes = new KitLinkedList<LinkedItemBox<KitAnimation>>();
    [NonSerialized]
    GameObject mainSubject;
    [NonSerialized]
    List<GameObject> subSubjects = new List<GameObject>();
    [NonSerialized]
    TransitionDelegate onEnd;
    [NonSerialized]
    TransitionDelegate onStart;
    public bool edited;
    [NonSerialized]
    bool stopping;

    public KitTransition(string name) { this.name = name; }

    public GameObject MainSubject
    {
        get {
            return mainSubject;
        }
        set {
            mainSubject = value;
        }
    }
    public List<GameObject> SubSubjects
    {
        get {
            return subSubjects;
        }
    }

    public void AddStartDelegate(TransitionDelegate handler) { onStart += handler; }
    public void RemoveStartDelegate(TransitionDelegate handler) { onStart -= handler; }
    public void AddEndDelegate(TransitionDelegate handler) { onEnd += handler; }
    public void RemoveEndDelegate(TransitionDelegate handler) { onEnd -= handler; }

    public void Copy(KitTransition source)
    {
        edited = false;
        if (source.animationTypes == null)
            return;
        animationTypes = (KitAnimation.ANIM_TYPE[])source.animationTypes.Clone();
        animationSettings = new KitAnimationSettings[source.animationSettings.Length];
        for (int i = 0; i < animationSettings.Length; ++i)
        {
            animationSettings[i] = new KitAnimationSettings(this);
            animationSettings[i].Copy(source.animationSettings[i]);
        }
    }

    public void AddSubSubject(GameObject subject)
    {
        if (subSubjects == null)
            subSubjects = new List<GameObject>();
        subSubjects.Add(subject);
    }

    public void RemoveSubSubject(GameObject subject)
    {
        if (subSubjects == null)
            return;
        for (int i = 0; i < subSubjects.Count; ++i)
            if (subSubjects[i] == subject)
            {
                subSubjects.RemoveAt(i);
                return;
            }
    }

    public void Start()
    {
        if (mainSubject == null && (subSubjects == null || subSubjects.Count == 0))
            return;
        End();
        if (onStart != null)
            onStart(this);
        KitAnimationPump.Instance.RunTransition(this);
        if (runningAnims == null || runningAnims.Empty)
            CallEndDelegate();
    }

    // The node a newly started animation occupies.
    public LinkedItemBox<KitAnimation> ClaimNode()
    {
        if (runningAnims == null)
            runningAnims = new KitLinkedList<LinkedItemBox<KitAnimation>>();
        if (idleNodes == null)
            idleNodes = new KitLinkedList<LinkedItemBox<KitAnimation>>();
        LinkedItemBox<KitAnimation> node = idleNodes.Head;
        if (node != null)
            idleNodes.Remove(node);
        else
            node = new LinkedItemBox<KitAnimation>(null);
        runningAnims.Add(node);
        return node;
    }

    // Every animation started for the transition calls this when it ends. The walks below follow the
    // links themselves, so the lists' own walk positions are never moved.
    public void OnAnimEnded(KitAnimation anim)
    {
        var node = anim.Data as LinkedItemBox<KitAnimation>;
        if (node == null || runningAnims == null || !runningAnims.Contains(node))
            return;
        node.value = null;
        anim.Data = null;
        runningAnims.Remove(node);
        idleNodes.Add(node);
        if (onEnd == null || stopping)
            return;
        if (IsRunning())
            return;
        CallEndDelegate();
    }

    public void CallEndDelegate()
    {
        if (onEnd != null && !stopping)
            onEnd(this);
    }

    public void End() { StopAll(false); }

    public void FinishAll() { StopAll(true); }

    // Offsets (mode By) are always applied whole; with finish every animation jumps to its end.
    void StopAll(bool finish)
    {
        if (runningAnims == null)
            return;
        if (!runningAnims.Empty)
        {
            stopping = true;
            LinkedItemBox<KitAnimation> node = runningAnims.Head;
            while (node != null)
            {
                LinkedItemBox<KitAnimation> next = node.NextItem;
                KitAnimation anim = node.value;
                if (anim != null)
                {
                    anim.CompletedDelegate = null;
                    anim.Data = null;
                    KitAnimationPump.Instance.StopAnimation(anim, finish || anim.Mode == KitAnimation.ANIM_MODE.By);
                }
                runningAnims.Remove(node);
                node.value = null;
                idleNodes.Add(node);
                node = next;
            }
            stopping = false;
            CallEndDelegate();
        }
    }

    public void Pause() { SetPaused(true); }

    public void Unpause() { SetPaused(false); }

    void SetPaused(bool value)
    {
        if (runningAnims == null)
            return;
        for (LinkedItemBox<KitAnimation> node = runningAnims.Head; node != null; node = node.NextItem)
            if (node.value != null)
                node.value.Paused = value;
    }

    // Timed animations only: endless ones (duration ≤ 0) never hold the end back.
    public bool IsRunning()
    {
        if (runningAnims == null)
            return false;
        for (LinkedItemBox<KitAnimation> node = runningAnims.Head; node != null; node = node.NextItem)
            if (node.value != null && node.value.Duration > 0)
                return true;
        return false;
    }

    public bool HasRunningAnimations() { return runningAnims != null && !runningAnims.Empty; }

    public int AddAnimation()
    {
        edited = true;
        int index = animationTypes.Length;
        Array.Resize(ref animationTypes, index + 1);
        animationTypes[index] = KitAnimation.ANIM_TYPE.Translate;
        Array.Resize(ref animationSettings, index + 1);
        animationSettings[index] = new KitAnimationSettings(this);
        return index;
    }

    public KitAnimationSettings AddAnimation(KitAnimation.ANIM_TYPE type)
    {
        int index = AddAnimation();
        animationTypes[index] = type;
        return animationSettings[index];
    }

    public void RemoveAnimation(int index)
    {
        if (index < 0 || index >= animationTypes.Length)
            return;
        edited = true;
        var types = new List<KitAnimation.ANIM_TYPE>(animationTypes);
        types.RemoveAt(index);
        animationTypes = types.ToArray();
        var settings = new List<KitAnimationSettings>(animationSettings);
        settings.RemoveAt(index);
        animationSettings = settings.ToArray();
    }

    public void SetAnimationType(int index, KitAnimation.ANIM_TYPE type)
    {
        if (index < 0 || index >= animationTypes.Length)
            return;
        if (animationTypes[index] != type)
            edited = true;
        animationTypes[index] = type;
    }

    public string[] GetAnimationLabels()
    {
        var labels = new string[animationTypes.Length];
        for (int i = 0; i < labels.Length; ++i)
        {
            labels[i] = i.ToString(System.Globalization.CultureInfo.InvariantCulture) + " - " + animationTypes[i];
            if (i < animationSettings.Length && animationSettings[i] != null && animationSettings[i].Owner != this)
                animationSettings[i].Owner = this;
        }
        return labels;
    }
}

// The transitions a control keeps together, with the copies the controls' copy functions use.
[Serializable]
public class KitTransitionList
{
    public KitTransition[] list;

    public KitTransitionList(KitTransition[] list) { this.list = list; }

    public KitTransitionList() { list = new KitTransition[0]; }

    public string[] GetNames()
    {
        if (list == null)
            return null;
        var names = new string[list.Length];
        for (int i = 0; i < list.Length; ++i)
            names[i] = list[i].name;
        return names;
    }

    public void CopyToOthers(int index) { CopyToOthers(index, false); }

    public void CopyToOthersForced(int index) { CopyToOthers(index, true); }

    // Every other transition becomes a copy of list[index]; without force, edited ones are kept and a
    // source without animations copies nothing.
    public void CopyToOthers(int index, bool force)
    {
        if (list == null || index < 0 || index >= list.Length)
            return;
        KitTransition source = list[index];
        if (!force && (source.animationTypes == null || source.animationTypes.Length == 0))
            return;
        for (int i = 0; i < list.Length; ++i)
            if (i != index && list[i] != null && (force || !list[i].edited))
                list[i].Copy(source);
    }

    public void MarkAllEdited()
    {
        foreach (KitTransition transition in list)
            transition.edited = true;
    }

    public void CopyTo(KitTransitionList target) { CopyTo(target, false); }

    public void CopyTo(KitTransitionList target, bool copyEdited)
    {
        if (target == null || target.list == null || list == null)
            return;
        for (int i = 0; i < list.Length && i < target.list.Length; ++i)
        {
            if (target.list[i] == null)
                continue;
            target.list[i].Copy(list[i]);
            if (copyEdited)
                target.list[i].edited = list[i].edited;
        }
    }

    public void CloneTo(KitTransitionList target) { CloneTo(target, false); }

    public void CloneTo(KitTransitionList target, bool copyEdited)
    {
        if (target == null || target.list == null || list == null)
            return;
        target.list = new KitTransition[list.Length];
        for (int i = 0; i < list.Length; ++i)
            target.list[i] = new KitTransition(list[i].name);
        CopyTo(target, copyEdited);
    }
}
