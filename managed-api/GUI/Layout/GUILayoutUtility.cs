namespace VarurIzorov
{
    // The recorded layouts of the GUI passes.
    public partial class GUILayoutUtility
    {
        static GUIStyle s_SpacerStyle;

        // Cells with this very style are spacers: they take room but no margins.
        public static GUIStyle spacerStyle
        {
            get
            {
                if (s_SpacerStyle == null)
                {
                    s_SpacerStyle = new GUIStyle();
                    s_SpacerStyle.stretchWidth = false;
                }
                return s_SpacerStyle;
            }
        }
    }
}
