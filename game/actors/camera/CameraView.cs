using VarurIzorov;

// How the battle camera sees an actor: whether its centre stands in the view, and what of the
// scene's walls and obstacles stands in front of it that no camera occluder marks, so that the
// actor's see-through look never comes on there and a person sees nothing of the actor.
public static class CameraView
{
    const string OutOfViewFormat = "The shot {0} shows the played character {1} out of the camera's view";
    const string HiddenFormat =
        "The shot {0} shows the played character {1} hidden behind {2}, which no occluder marks";

    // Layers of what stands in the scene and can stand in front of an actor.
    static int GeometryMask()
    {
        int mask = 0;
        foreach (int layer in ActorController.ObstacleMasks)
            mask |= layer;
        return mask;
    }

    public static bool InView(Camera camera, ActorController actor)
    {
        Vector3 p = camera.WorldToViewportPoint(actor.collider.bounds.center);
        return p.z > 0f && p.x >= 0f && p.x <= 1f && p.y >= 0f && p.y <= 1f;
    }

    // How far a wall's occluder stands inside the wall's sides, so that nothing walking into the
    // wall meets it.
    public const float OccluderInset = 0.1f;

    // The first collider of the scene's geometry between the camera and the actor's centre, when
    // no occluder lies on that line as well; else null. A line through a wall's edge, outside its
    // occluder's inset, still counts as marked.
    public static Collider UnmarkedCover(Camera camera, ActorController actor)
    {
        Vector3 from = camera.transform.position;
        Vector3 towards = actor.collider.bounds.center - from;
        RaycastHit hit;
        if (!Physics.Raycast(from, towards, out hit, towards.magnitude, GeometryMask()))
            return null;
        RaycastHit marked;
        return Physics.SphereCast(from, 1.5f * OccluderInset, towards, out marked, towards.magnitude,
                                  ActorController.OccluderMask)
                   ? null
                   : hit.collider;
    }

    // A play's shot of a battle asks this of the played character, which the camera must keep in
    // view and never leave hidden behind a wall.
    public static void CheckPlayedCharacter(string shot)
    {
        Camera main = Camera.main;
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform played = registry != null ? registry.GetLocalCharacter() : null;
        ActorController actor = played != null ? played.GetComponent<ActorController>() : null;
        if (main == null || !main.enabled || main.GetComponent<CameraFollow>() == null || actor == null ||
            !played.gameObject.active || actor.collider == null)
            return;
        if (!InView(main, actor))
        {
            GameLog.LogError(string.Format(OutOfViewFormat, shot, played.name));
            return;
        }
        Collider cover = UnmarkedCover(main, actor);
        if (cover != null)
            GameLog.LogError(string.Format(HiddenFormat, shot, played.name, cover.name));
    }
}
