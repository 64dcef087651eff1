using VarurIzorov;

// Something on a game object whose colours a tint fades: one colour (a screen texture, a screen
// text's material, a light) or one row per material of a renderer, each with its colour properties
// by name. The tween engine reads and writes colours only through it.
public interface ITintTarget
{
    // The rows it has now; a renderer's material list may shrink while a tint runs.
    int RowCount { get; }

    // property: a material's colour property by name; a target of one colour ignores it.
    Color GetColor(int row, string property);

    void SetColor(int row, string property, Color colour);
}
