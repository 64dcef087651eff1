using System.Collections;
using VarurIzorov;

// The balloon that shows a new chat line for a few seconds while the chat window is closed; a new
// line restarts its time.
public class ChatBalloon : MonoBehaviour
{
    const string ShowName = "ShowLine";
    const string Ellipsis = "...";
    const float Seconds = 5.0f;

    public int maxChars = 12;

    public void Show(string text)
    {
        StopCoroutine(ShowName);
        StartCoroutine(ShowName, text);
    }

    public static string Shorten(string text, int maxChars)
    {
        return text.Length <= maxChars ? text : text.Substring(0, maxChars) + Ellipsis;
    }

    IEnumerator ShowLine(string text)
    {
        var control = GetComponent(typeof(SpriteControlBase)) as SpriteControlBase;
        if (control != null)
            control.Text = Shorten(text, maxChars);
        yield return new WaitForSeconds(Seconds);
        gameObject.SetActiveRecursively(false);
    }
}
