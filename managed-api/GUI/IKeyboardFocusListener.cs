namespace VarurIzorov
{
    // A control's state object that hears when its control gains or loses keyboard focus.
    public interface IKeyboardFocusListener
    {
        void KeyboardFocusGained();
        void KeyboardFocusLost();
    }
}
