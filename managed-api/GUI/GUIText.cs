namespace VarurIzorov
{
    // A string drawn in screen space by the GUI layers of the cameras.
    public sealed partial class GUIText : GUIElement
    {
        // The offset in pixels from the transform's position.
        public Vector2 pixelOffset
        {
            get {
                Vector2 offset;
                Internal_GetPixelOffset(out offset);
                return offset;
            }
            set {
                Internal_SetPixelOffset(value);
            }
        }
    }
}
