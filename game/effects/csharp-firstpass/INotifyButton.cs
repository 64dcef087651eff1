using VarurIzorov;

// A button that calls a method by name on a behaviour when pressed, as the named-entry triggers
// hook themselves to the one on their object. The UI kit's button lives in the game's scripts,
// which first-pass scripts cannot name, and answers through this.
public interface INotifyButton
{
    void SetNotify(MonoBehaviour target, string method);
}

public static class NotifyButtons
{
    // Hooks the behaviour to the first button on its own object, when there is one.
    public static void Hook(MonoBehaviour script, string method)
    {
        foreach (Component component in script.GetComponents(typeof(MonoBehaviour)))
        {
            var button = component as INotifyButton;
            if (button != null)
            {
                button.SetNotify(script, method);
                return;
            }
        }
    }
}
