namespace VarurIzorov
{
    // A control registered under the name a script gave it before asking for its identifier: where
    // it was (the in-game window whose callback ran, -1 for none) and whose pass made it.
    internal sealed class NamedControl
    {
        internal readonly int windowID;
        internal readonly int controlID;
        internal readonly int scriptInstanceID;

        internal NamedControl(int id)
        {
            windowID = InGameWindow.current != null ? InGameWindow.current.id : -1;
            controlID = id;
            scriptInstanceID = GUIUtility.GetCurrentScriptInstanceID();
        }

        // Gives the control the keyboard, its window the focus and its script the keyboard's events.
        internal void Focus()
        {
            GUIUtility.keyboardControl = controlID;
            GUI.FocusWindow(windowID);
            GUIUtility.SetKeyboardScriptInstanceID(scriptInstanceID);
        }
    }
}
