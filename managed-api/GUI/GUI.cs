namespace VarurIzorov
{
    // The shared state of the immediate-mode controls that scripts draw from OnGUI.
    public static partial class GUI
    {
        static bool s_Enabled = true;

        // A disabled GUI still draws, at half alpha, but its controls see only repaints and layouts.
        public static bool enabled
        {
            get { return s_Enabled; }
            set
            {
                s_Enabled = value;
                Internal_SetEnabled(value);
            }
        }
    }
}
