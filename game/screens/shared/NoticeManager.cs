using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using Object = VarurIzorov.Object;

// Short timed notices shown one after another near the top of the UI camera's view, each scaled in,
// held for its own time and scaled out. Made on demand and not kept across scene loads: the first
// notice after a load that replaced the scene makes a new manager and a new panel.
public class NoticeManager : MonoBehaviour
{
    public class Notice
    {
        public string text;
        public int style;
        public float duration;
        public bool showIcon;

        public Notice(string text, int style, float duration, bool showIcon)
        {
            this.text = text;
            this.style = style;
            this.duration = duration;
            this.showIcon = showIcon;
        }
    }

    const string ObjectName = "Notice Manager";
    const string PrefabPath = "UI/NoticePanel";
    const string IconChild = "Icon";
    const string LoopName = "ShowNotices";
    const float IconCycle = 1.6f;
    const float ScaleIn = 0.15f;
    const float ScaleOut = 0.1f;
    const float HideDelay = 0.09f;
    const float Gap = 0.4f;
    const float Margin = 8f;
    // Laid out for the menu's UI camera; under a camera that shows less (a stage's HUD) the panel is
    // shrunk and placed to the same part of the screen, or it stands above the top of the view.
    static readonly Vector3 Place = new Vector3(0, 160, 2);
    static readonly Vector3 Small = Vector3.one * 0.001f;
    static Vector3 shownScale = Vector3.one;

    static NoticeManager instance;
    static GameObject displayPrefab;
    static GameObject displayObject;
    // The panel's icon child, shown only with a notice that asks for it; its animator, when it has one.
    static GameObject icon;
    static SpriteSheetAnimator iconAnimator;
    static SpriteRoot iconSprite;
    static Vector2 panelSize;

    Notice current;
    readonly List<Notice> queue = new List<Notice>();
    bool showing;
    bool held;

    public static NoticeManager Instance
    {
        get {
            if (instance == null)
            {
                instance = FindObjectOfType(typeof(NoticeManager)) as NoticeManager;
                if (instance == null)
                {
                    var created = new GameObject();
                    created.AddComponent(typeof(NoticeManager));
                    created.name = ObjectName;
                    instance = created.GetComponent(typeof(NoticeManager)) as NoticeManager;
                }
            }
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        displayPrefab = Resources.Load(PrefabPath, typeof(GameObject)) as GameObject;
        StartCoroutine(LoopName);
    }

    public void AddNotice(string text, int style, float duration, bool showIcon)
    {
        queue.Add(new Notice(text, style, duration, showIcon));
    }

    public bool IsShowing
    {
        get {
            return showing;
        }
    }

    internal int Waiting
    {
        get {
            return queue.Count;
        }
    }

    internal static GameObject Display
    {
        get {
            return displayObject;
        }
    }

    IEnumerator ShowNotices()
    {
        for (;;)
        {
            // The panel hangs under the UI camera: a notice queued before there is one waits for it,
            // or the panel would stay at the world's origin for the rest of the scene.
            while (queue.Count == 0 || held || KitUIManagerLink.FirstUICamera == null)
                yield return null;
            showing = true;
            current = queue[0];
            queue.RemoveAt(0);
            if (displayObject == null)
                MakeDisplay();
            if (displayObject != null)
            {
                // Its pixel-sized label measures itself as it is switched on: at the shown scale, not
                // at the last notice's scaled-out speck, or the next text is drawn a thousand times over.
                displayObject.transform.localScale = shownScale;
                displayObject.SetActiveRecursively(true);
                var control = displayObject.GetComponent(typeof(UIButton)) as UIButton;
                if (control != null)
                {
                    LayOut(control, current.text, current.showIcon);
                    control.SetButtonState(current.style);
                }
                ShowIcon(current.showIcon);
                if (current.showIcon && iconAnimator != null)
                    iconAnimator.Play(IconCycle, false);
                KitScaleAnimation.Launch(displayObject, KitAnimation.ANIM_MODE.FromTo, Small, shownScale,
                                         KitAnimation.CubicOut, ScaleIn, 0, null, null);
            }
            yield return new WaitForSeconds(current.duration);
            if (displayObject != null)
                KitScaleAnimation.Launch(displayObject, KitAnimation.ANIM_MODE.FromTo, shownScale, Small,
                                         KitAnimation.CubicOut, ScaleOut, 0, null, null);
            yield return new WaitForSeconds(HideDelay);
            if (displayObject != null)
                displayObject.SetActiveRecursively(false);
            yield return new WaitForSeconds(Gap);
            showing = false;
            current = null;
        }
    }

    static void MakeDisplay()
    {
        Camera camera = KitUIManagerLink.FirstUICamera;
        displayObject = displayPrefab == null || camera == null ? null : Instantiate(displayPrefab) as GameObject;
        if (displayObject == null)
            return;
        SceneSprites.ShowFirstFrames(displayObject);
        displayObject.transform.parent = camera.transform;
        float shrink = camera.orthographic && camera.orthographicSize > 0
                           ? camera.orthographicSize / UIRootController.DialogCameraSize
                           : 1;
        shownScale = Vector3.one * shrink;
        displayObject.transform.localPosition = new Vector3(Place.x * shrink, Place.y * shrink, Place.z);
        displayObject.transform.localScale = shownScale;
        displayObject.transform.localRotation = Quaternion.identity;
        Transform child = displayObject.transform.Find(IconChild);
        icon = child == null ? null : child.gameObject;
        iconAnimator = child == null ? null : child.GetComponent(typeof(SpriteSheetAnimator)) as SpriteSheetAnimator;
        iconSprite = child == null ? null : child.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        var panel = displayObject.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        panelSize = panel == null ? Vector2.zero : new Vector2(panel.width, panel.height);
    }

    // A long text, a save failure's, would run past the panel and under its icon: it wraps in the
    // room beside the icon, and the panel grows to hold its lines.
    static void LayOut(UIButton control, string text, bool withIcon)
    {
        // The label is made with the control's first text.
        control.Text = text;
        SpriteText label = control.Label;
        float left = -panelSize.x / 2 + Margin, right = panelSize.x / 2 - Margin;
        if (withIcon && iconSprite != null)
            left = Mathf.Max(left, iconSprite.transform.localPosition.x + iconSprite.width / 2 + Margin);
        if (label == null || right <= left || panelSize.y <= 0)
            return;
        label.maxWidth = right - left;
        Vector3 at = label.transform.localPosition;
        label.transform.localPosition = new Vector3((left + right) / 2, at.y, at.z);
        label.Refresh();
        Transform panel = control.transform;
        float top = panel.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedTopLeft)).y;
        float bottom = panel.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedBottomRight)).y;
        control.Resize(panelSize.x, Mathf.Max(panelSize.y, Mathf.Abs(top - bottom) + 2 * Margin));
    }

    // The icon is whatever the panel's child carries: an animator or a plain sprite alike.
    static void ShowIcon(bool shown)
    {
        if (icon != null)
            icon.SetActiveRecursively(shown);
    }

    // The display loop goes on: an interrupted notice finishes its waits on the hidden panel.
    public void Clear()
    {
        showing = false;
        current = null;
        queue.Clear();
        if (displayObject != null)
            displayObject.SetActiveRecursively(false);
        ShowIcon(false);
    }

    // While held the next notice waits: a menu over the stage would have it stand in front of its
    // buttons, taking their taps.
    public void Hold(bool hold) { held = hold; }

    public void SetVisible(bool visible)
    {
        if (current == null)
            return;
        if (displayObject != null)
            displayObject.SetActiveRecursively(visible);
        ShowIcon(visible && current.showIcon);
    }
}
