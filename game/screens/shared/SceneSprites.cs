using VarurIzorov;

// The kit's state sprites show no frame of their own until a state plays: the game's scenes and
// prefabs show each one's first state when they are made. One that has not woken yet (under an
// inactive parent) has no animations to play and shows its first frame when it wakes.
public static class SceneSprites
{
    public static void ShowFirstFrames(GameObject root)
    {
        if (root == null)
            return;
        foreach (Component found in root.GetComponentsInChildren(typeof(StateSprite), true))
        {
            var sprite = (StateSprite)found;
            if (sprite.Animations != null && sprite.Animations.Length > 0 && sprite.CurAnim == null)
                sprite.StartAnimAt(0);
        }
    }
}
