using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // Sets its caption in its own Awake, as screens set theirs while the level loads.
    public class CaptionInAwake : MonoBehaviour
    {
        public const string Caption = "Set in Awake";
        public SpriteText caption;

        void Awake() { caption.Text = Caption; }
    }
}
