using VarurIzorov;

namespace Pathfinding
{
    // Carries one text set in the scene; never null.
    public class TextNoteComponent : MonoBehaviour
    {
        public string text = "";

        public string Text
        {
            get {
                return text;
            }
        }
    }
}
