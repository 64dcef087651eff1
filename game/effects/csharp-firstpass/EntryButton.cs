using VarurIzorov;

// The least button the named-entry triggers need: drawn by the immediate-mode GUI in its screen
// rectangle, it calls a method by name on the behaviour that hooked itself to it when clicked.
public class EntryButton : MonoBehaviour
{
    public Rect rect = new Rect(10, 10, 120, 30);
    public string caption = "";
    public MonoBehaviour scriptWithMethod;
    public string methodToInvoke = "";

    void OnGUI()
    {
        // The behaviour may have been destroyed since it hooked itself here.
        if (GUI.Button(rect, caption) && scriptWithMethod != null && methodToInvoke.Length > 0)
            scriptWithMethod.SendMessage(methodToInvoke, SendMessageOptions.DontRequireReceiver);
    }

    // Hooks the behaviour to the button on its own object, when there is one.
    public static void Hook(MonoBehaviour script, string method)
    {
        var button = (EntryButton)script.GetComponent(typeof(EntryButton));
        if (button == null)
            return;
        button.scriptWithMethod = script;
        button.methodToInvoke = method;
    }
}
