using VarurIzorov;

// What the pointer rule of a control asks of it: whether it is gone (destroyed, or on its way), and
// whether it only passes pointer events up (disabled, or hidden).
public interface IPointerGate : IUIObject
{
    bool IsGone { get; }
    bool PassesPointersOn { get; }
}

// What the two control bases share that is not state.
public static class ControlKit
{
    // A state's label text that leaves the shown text as it is.
    public const string KeepLabel = "[keep]";
    public const string LabelObjectName = "Label";
    // The component name that marks an ancestor as a nearer container.
    public const string ContainerTypeName = "IChildContainer";

    // A new object at the given place carrying a fresh T, as every control's Create makes it.
    public static T Create<T>(string name, Vector3 position, Quaternion rotation)
        where T : Component
    {
        var gameObject = new GameObject(name);
        gameObject.transform.position = position;
        gameObject.transform.rotation = rotation;
        return (T)gameObject.AddComponent(typeof(T));
    }

    // Every transition of every state's set; a set or list left empty is skipped.
    public static void ForEachTransition(KitTransitionList[] sets, System.Action<KitTransition> act)
    {
        if (sets == null)
            return;
        foreach (KitTransitionList set in sets)
            if (set != null && set.list != null)
                foreach (KitTransition t in set.list)
                    act(t);
    }

    // Every state's transitions animate the control's object, its label with it.
    public static void TakeSubjects(KitTransitionList[] sets, GameObject control, SpriteText label)
    {
        ForEachTransition(sets, t =>
                                {
                                    t.MainSubject = control;
                                    if (label != null)
                                        t.AddSubSubject(label.gameObject);
                                });
    }

    // A state's first transition, or none for a state without one.
    public static KitTransition FirstTransition(KitTransitionList[] sets, int state)
    {
        if (sets == null || state < 0 || state >= sets.Length || sets[state] == null)
            return null;
        KitTransition[] list = sets[state].list;
        return list != null && list.Length > 0 ? list[0] : null;
    }

    // The state a cycle of stateCount looks lands on for s: the last look is the disabled one and
    // not in the cycle, but a button with a single look still has that one state.
    public static int CycleState(int s, int stateCount)
    {
        int cycle = Mathf.Max(1, stateCount - 1);
        int state = s % cycle;
        return state < 0 ? state + cycle : state;
    }

    // The UI manager's drag settings for those a control leaves at their defaults.
    public static void TakeDragDefaults(ref int returnEasing, ref float returnDuration, ref float dragLift)
    {
        if (!UIManager.Exists || !Application.isPlaying)
            return;
        UIManager manager = UIManager.Instance;
        if (returnEasing == -1)
            returnEasing = manager.defaultReturnEasing;
        if (returnDuration == -1.0f)
            returnDuration = manager.defaultReturnDuration;
        if (float.IsNaN(dragLift))
            dragLift = manager.defaultDragLift;
    }

    // A disabled control's animations stop, and it lets go of the pointers when asked to.
    public static void ReleaseOnDisable(IUIObject control, bool releasePointers)
    {
        if (!Application.isPlaying)
            return;
        if (KitAnimationPump.Exists)
        {
            KitAnimationPump.Instance.StopAnimations(control.gameObject);
            KitAnimationPump.Instance.StopAnimations(control);
        }
        if (releasePointers && UIManager.Exists)
            UIManager.Instance.DropTarget(control);
    }

    // A copy takes new transition sets cloned from the source's, or, while playing and unless
    // rebuilt, the source's copied into its own.
    public static void CopyTransitions(IStatefulControl target, IStatefulControl source, bool rebuild)
    {
        KitTransitionList[] from = source.TransitionSets;
        if (from == null)
            return;
        if (rebuild || !Application.isPlaying)
        {
            var sets = new KitTransitionList[from.Length];
            for (int i = 0; i < sets.Length; ++i)
            {
                sets[i] = new KitTransitionList();
                from[i].CloneTo(sets[i], true);
            }
            target.TransitionSets = sets;
            return;
        }
        KitTransitionList[] own = target.TransitionSets;
        if (own != null)
            for (int i = 0; i < own.Length && i < from.Length; ++i)
                from[i].CopyTo(own[i], true);
    }

    public static void PassPointerUp(IUIObject control, ref POINTER_INFO ptr)
    {
        IChildContainer owner = control.ParentContainer;
        if (owner != null && UIManager.IsAlive(owner))
        {
            ptr.viaChildControl = true;
            owner.HandlePointer(ptr);
        }
    }

    // A control that passes pointers on, before or after its own pointer handlers (which may change
    // that), only passes the event up; true when the control itself is to answer it.
    public static bool RunPointerHandlers(IPointerGate control, PointerHandler handlers, ref POINTER_INFO ptr)
    {
        if (control.IsGone)
            return false;
        if (!control.PassesPointersOn && handlers != null)
        {
            handlers(ref ptr);
            if (control.IsGone || !UIManager.IsAlive(control))
                return false;
        }
        if (control.PassesPointersOn)
        {
            PassPointerUp(control, ref ptr);
            return false;
        }
        return true;
    }

    // A state's label text of a control that keeps one a state; the shown state shows the new one.
    public static void SetStateLabel(IStatefulControl control, string[] labels, int shown, int state, string text)
    {
        if (labels == null)
            return;
        labels[state] = text;
        if (state == shown)
            control.ShowLabelForState(state);
    }

    // A control's text reaches its label, which make makes and starts for the first text that is not
    // empty (null when it cannot). The control keeps the label's own reading of the text (without the
    // characters its font lacks), or the text as given while there is no label.
    public static void SetLabelText(ref SpriteText label, ref string kept, string text, System.Func<SpriteText> make)
    {
        kept = text;
        if (label == null)
        {
            if (string.IsNullOrEmpty(text))
                return;
            label = make();
            if (label == null)
                return;
        }
        label.Text = text;
        kept = label.Text;
    }

    // A control's text set from outside: a label made for it joins the transitions of a control
    // that keeps a text a state, so that the states move it with the rest.
    public static void SetText(IStatefulControl control, ref SpriteText label, string[] stateLabels,
                               System.Action<string> setLabelText, string text)
    {
        bool hadLabel = label != null;
        setLabelText(text);
        SpriteText made = label;
        if (stateLabels != null && !hadLabel && made != null && Application.isPlaying)
            ForEachTransition(control.TransitionSets, t => t.AddSubSubject(made.gameObject));
    }

    // A state's text shows unless the state keeps the text shown, or clears a label never made.
    public static void ShowLabelForState(IStatefulControl control, SpriteText label, int state)
    {
        string text = control.GetLabelForState(state);
        if (text == KeepLabel || (text == "" && label == null))
            return;
        control.Text = text;
    }

    // Walks up from the object's parent: the container's own transform accepts, a nearer container
    // refuses.
    public static bool FindsContainer(Transform start, IChildContainer container)
    {
        for (Transform t = start.parent; t != null; t = t.parent)
        {
            if (t == container.transform)
                return true;
            if (t.gameObject.GetComponent(typeof(IChildContainer)) != null)
                return false;
        }
        return false;
    }

    // The label a control makes for its first text, in the UI manager's fallback font.
    public static SpriteText MakeLabel(MonoBehaviour control, float offsetZ, int anchor, int alignment)
    {
        if (!UIManager.Exists)
        {
            Debug.LogWarning("The control " + control.name + " has no UI manager to make its label.");
            return null;
        }
        UIManager manager = UIManager.Instance;
        if (manager.fallbackFontDefinition == null)
        {
            Debug.LogWarning("The UI manager has no fallback font for the label of " + control.name + ".");
            return null;
        }
        var labelObject = new GameObject(LabelObjectName);
        labelObject.layer = control.gameObject.layer;
        labelObject.transform.parent = control.transform;
        labelObject.transform.localPosition = Vector3.zero;
        labelObject.transform.localRotation = Quaternion.identity;
        labelObject.AddComponent(typeof(MeshFilter));
        var renderer = (Renderer)labelObject.AddComponent(StandaloneQuad.MeshRendererClass);
        renderer.sharedMaterial = manager.fallbackFontMaterial;
        var label = (SpriteText)labelObject.AddComponent(typeof(SpriteText));
        label.fontAsset = manager.fallbackFontDefinition;
        label.offsetZ = offsetZ;
        label.ParentControl = control;
        label.SetAnchor(anchor);
        label.SetAlignment(alignment);
        label.pixelPerfect = true;
        return label;
    }

    // The label's clipped corners in the control's space; false when the text has no extent.
    public static bool LabelCorners(Transform control, SpriteText label, out Vector3 topLeft, out Vector3 bottomRight)
    {
        Transform t = label.transform;
        topLeft = control.InverseTransformPoint(t.TransformPoint(label.TopLeft));
        bottomRight = control.InverseTransformPoint(t.TransformPoint(label.BottomRight));
        return bottomRight.x - topLeft.x > 0 && topLeft.y - bottomRight.y > 0;
    }

    // The fire event's sound, when there is one, and its call of the target's method by name after
    // the delay.
    public static void Notify(AudioSource sound, MonoBehaviour target, string method, float delay)
    {
        if (sound != null)
            sound.PlayOneShot(sound.clip);
        if (target != null && method.Length > 0)
            target.Invoke(method, delay);
    }

    // The fire event's wiring, which every firing control names alike.
    static readonly string[] NotifyFields = { "notifyTarget", "notifyMethod", "fireOn", "fireDelay" };

    // What a copy of a firing control takes by its flags, besides its base's parts: the fire event's
    // wiring with the callbacks, and the named sound and option fields, which the source's class
    // (that of the target or a subclass of it) has.
    public static void CopyFiring(object target, object source, int flags, string[] sounds, string[] options)
    {
        if ((flags & (int)CopyParts.Callbacks) != 0)
            CopyFields(target, source, NotifyFields);
        if ((flags & (int)CopyParts.Sounds) != 0)
            CopyFields(target, source, sounds);
        if ((flags & (int)CopyParts.Options) != 0)
            CopyFields(target, source, options);
    }

    static void CopyFields(object target, object source, string[] names)
    {
        System.Type type = source.GetType();
        foreach (string name in names)
        {
            System.Reflection.FieldInfo field = type.GetField(name);
            field.SetValue(target, field.GetValue(source));
        }
    }

    public static void CopyColliderSettings(Collider from, Collider to)
    {
        if (from is BoxCollider)
        {
            ((BoxCollider)to).center = ((BoxCollider)from).center;
            ((BoxCollider)to).size = ((BoxCollider)from).size;
        }
        else if (from is SphereCollider)
        {
            ((SphereCollider)to).center = ((SphereCollider)from).center;
            ((SphereCollider)to).radius = ((SphereCollider)from).radius;
        }
        else if (from is CapsuleCollider)
        {
            var source = (CapsuleCollider)from;
            var target = (CapsuleCollider)to;
            target.center = source.center;
            target.radius = source.radius;
            target.height = source.height;
            target.direction = source.direction;
        }
        else if (from is MeshCollider)
        {
            ((MeshCollider)to).smoothSphereCollisions = ((MeshCollider)from).smoothSphereCollisions;
            ((MeshCollider)to).convex = ((MeshCollider)from).convex;
        }
        to.isTrigger = from.isTrigger;
    }
}
