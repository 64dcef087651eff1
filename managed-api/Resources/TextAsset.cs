namespace VarurIzorov
{
    // Text or raw bytes shipped with the game, kept exactly as stored.
    public partial class TextAsset : Object
    {
        public override string ToString() { return text; }
    }
}
