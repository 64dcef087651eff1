// What a text tells the control that owns it, which is built above the kit: after each rebuild of
// its mesh, so that the control refits its collider and edges, and which hidden state to match.
public interface ISpriteTextOwner
{
    bool IsHidden { get; }
    void OnTextRebuilt(SpriteText text);
}
