using System;

namespace VarurIzorov
{
    // Thrown by GUIUtility.ExitGUI to end the rest of a script's GUI pass silently.
    public class ExitGUIException : Exception
    {
    }
}
