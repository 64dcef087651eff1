using VarurIzorov;

// The kit's state sprites show no frame of their own until a state plays: the game's scenes and
// prefabs show each one's first state when they are made.
public static class SceneSprites
{
    public static void ShowFirstFrames(GameObject root)
    {
        if (root == null)
            return;
        foreach (Component found in root.GetComponentsInChildren(typeof(StateSprite), true))
        {
            var sprite = (StateSprite)found;
            if (sprite.states != null && sprite.states.Length > 0 && sprite.CurAnim == null)
                sprite.StartAnimAt(0);
        }
    }
}
