using System.Collections;
using VarurIzorov;

// The one notice box screens fill with a short confirmation: opaque for the caller's time, then
// faded out over 2 s and hidden; a new text restarts it.
public class TimedNotice : MonoBehaviour
{
    public const string ExtraLabelName = "Extra";
    const float FadeSeconds = 2.0f;

    static TimedNotice instance;

    public UIButton box;
    public SpriteText extraLabel;
    public float holdSeconds;

    public static TimedNotice Instance { get { return instance; } }

    void Awake()
    {
        instance = this;
        box = GetComponent(typeof(UIButton)) as UIButton;
        Transform child = transform.Find(ExtraLabelName);
        extraLabel = child == null ? null : child.GetComponent(typeof(SpriteText)) as SpriteText;
        if (extraLabel != null)
            extraLabel.Text = "";
    }

    void Start()
    {
        gameObject.SetActiveRecursively(false);
    }

    void OnEnable()
    {
        BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver);
    }

    public void Show(string text, float seconds)
    {
        box.Text = text;
        holdSeconds = seconds;
        gameObject.SetActiveRecursively(true);
        StopCoroutine("FadeOut");
        StartCoroutine("FadeOut");
    }

    void Apply(Color colour)
    {
        box.SetTint(colour);
        if (extraLabel != null)
            extraLabel.SetColor(colour);
    }

    // A frame shows the alpha worked out the frame before: the first faded frame is still opaque.
    IEnumerator FadeOut()
    {
        Color colour = Color.white;
        Apply(colour);
        yield return new WaitForSeconds(holdSeconds);
        for (float t = FadeSeconds; t > 0; t -= Time.deltaTime)
        {
            yield return null;
            Apply(colour);
            colour.a = t / FadeSeconds;
        }
        gameObject.SetActiveRecursively(false);
    }
}
