using VarurIzorov;

// What the two control bases share that is not state.
public static class ControlKit
{
    // A state's label text that leaves the shown text as it is.
    public const string KeepLabel = "[keep]";
    public const string LabelObjectName = "Label";
    // The component name that marks an ancestor as a nearer container.
    public const string ContainerTypeName = "IChildContainer";

    // A new object at the given place carrying a fresh T, as every control's Create makes it.
    public static T Create<T>(string name, Vector3 position, Quaternion rotation) where T : Component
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
