// A text the screen may show, as the language manager's check of the shown texts reads it: the kit's
// texts come after the game data, so they answer through this.
public interface IShownText
{
    string Text { get; }
    bool IsHidden { get; }
    // False for a text sized to the pixels of a camera that does not draw it: its glyphs show a
    // speck or overrun the screen.
    bool SizedForItsView { get; }
}
