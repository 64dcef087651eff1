using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The one notice box screens fill with a short confirmation: opaque for the caller's time, then
// faded out over 2 s and hidden; a new text restarts it. It stands in the lowest band of the
// screen where it covers no text: the screens write their headings and tabs along the top, where
// it stood over them, and one read through the other as it faded.
public class TimedNotice : MonoBehaviour
{
    public const string ExtraLabelName = "Extra";
    const float FadeSeconds = 2.0f;

    static TimedNotice instance;

    public UIButton box;
    public SpriteText extraLabel;
    public float holdSeconds;
    // How far apart the heights it tries stand, in its parent's units.
    const float PlaceStep = 8f;
    // The box's room either side of its text, in its own units: it is as wide as its text needs,
    // up to its packed width, so that it finds a clear band between a screen's columns.
    const float TextMargin = 30f;
    Vector3 home;
    float fullWidth;

    public static TimedNotice Instance
    {
        get {
            return instance;
        }
    }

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
        home = transform.localPosition;
        fullWidth = box.width;
        gameObject.SetActiveRecursively(false);
    }

    // The UI camera that draws it, and its box on that camera's screen.
    public Camera Camera
    {
        get {
            return UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        }
    }

    public Rect BoxRect
    {
        get {
            return ShownLayoutCheck.ScreenRect(Camera, box.transform, box.TopLeftVertex, box.BottomRightVertex);
        }
    }

    // As wide as its text and its margins, never wider than it was packed.
    void Fit()
    {
        SpriteText caption = box.label;
        if (caption == null || fullWidth <= 0)
            return;
        float needed = Mathf.Abs(caption.BottomRight.x - caption.TopLeft.x) + 2 * TextMargin;
        box.Resize(Mathf.Min(fullWidth, needed), box.height);
    }

    // From the screen's bottom up to where the root put it, the first height whose box meets no
    // text shown; where every height meets one, that place.
    void Place()
    {
        Camera camera = Camera;
        if (camera == null)
            return;
        var texts = new List<Rect>();
        foreach (Object found in FindObjectsOfType(typeof(SpriteText)))
        {
            var text = (SpriteText)found;
            if ((camera.cullingMask & (1 << text.gameObject.layer)) == 0 || text.transform.IsChildOf(transform) ||
                !LanguageManager.Shown(text.transform) || string.IsNullOrEmpty(text.PlainText) ||
                text.PlainText.Trim().Length == 0)
                continue;
            texts.Add(ShownLayoutCheck.ScreenRect(camera, text.transform, text.TopLeft, text.BottomRight));
        }
        transform.localPosition = home;
        float top = camera.WorldToScreenPoint(transform.position).y;
        Rect placed = BoxRect;
        float perStep = Mathf.Abs(camera.WorldToScreenPoint(transform.TransformPoint(Vector3.up * PlaceStep)).y - top);
        if (perStep <= 0)
            return;
        for (float below = Mathf.Floor((top - placed.height / 2 - camera.pixelRect.yMin) / perStep); below >= 0;
             --below)
        {
            transform.localPosition = home + Vector3.down * (below * PlaceStep);
            Rect box = BoxRect;
            if (!texts.Exists(text => ShownLayoutCheck.Overlap(text, box)))
                return;
        }
        transform.localPosition = home;
    }

    void OnEnable() { BroadcastMessage(ModalDialogController.OpenedMessage, SendMessageOptions.DontRequireReceiver); }

    public void Show(string text, float seconds)
    {
        box.Text = text;
        holdSeconds = seconds;
        gameObject.SetActiveRecursively(true);
        Fit();
        Place();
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
