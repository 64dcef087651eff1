using System.Collections;
using System.Collections.Generic;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The UI camera's root: the one modal blocker every dialog shares, message dialogs from the shared
// dialog prefab, the queue of one-line notices, the frame-rate readout and the side panel. Found by
// the other components under the UI manager's first UI camera, the game data's among them; its
// class-wide half works without it. The world-space labels (the dropped items' among them) and
// screen-edge arrows are its own too, built with the battle screens.
public partial class UIRootController : MonoBehaviour, IUiRoot, IBattleRoot
{
    public const string BlockerPath = "UI/ModalBlocker";
    public const string DialogPath = "UI/MessageDialog";
    // The dialog is made for the menu's UI camera, 320 units from its centre to its top; under a
    // camera that shows less (a stage's HUD) it is shrunk to the same part of the screen.
    public const float DialogCameraSize = 320f;
    // The blocker's distance behind its dialog, in the dialog's units; behind a shrunk dialog it
    // keeps half a world unit.
    const float BlockerGap = 0.1f;
    const float ShrunkBlockerGap = 0.5f;
    public const string TimedNoticePath = "UI/TimedNotice";
    // Over the screens' panels, near the top of the frame.
    static readonly Vector3 TimedNoticePlace = new Vector3(0, 240, -3);
    const string FpsSuffix = " fps";
    const float FpsInterval = 0.3f;
    const string PickupNoticeKey = "notice_item_acquired";
    const string FixedNoticeKey = "notice_inventory_full";
    const string DelayedNoticeKey = "notice_stage_clear";

    public static GameObject blockerPrefab;
    public static GameObject blocker;
    public static GameObject dialogPrefab;
    public static int popupStackCounter;

    public Transform timeBonusPrefab;
    public SpriteText timerLabel;
    // What a team battle's end hides: the first group as the result comes, the second as its screen opens.
    public GameObject[] hudGroups = new GameObject[0];
    public Component noticeDisplay;
    // The dark band behind the notice, sized to each notice's text so that it reads over the fight.
    public SpriteRoot noticeBand;
    public Component fpsDisplay;
    public Component sidePanel;
    public string popupCaptionYellow;
    public string popupCaptionWhite;
    public string criticalCaption;
    public string zeroCaptionPlayer;
    public string zeroCaptionOther;
    public string zeroCaptionSpecial;
    public float pickupNoticeTime = 2.0f;
    public float noticeTimeLeft = 2.0f;
    public bool showFps = true;

    readonly Queue<QueuedNotice> noticeQueue = new Queue<QueuedNotice>();
    string currentNotice = string.Empty;

    public string CurrentNotice
    {
        get {
            return currentNotice;
        }
    }

    void Awake()
    {
        RootLinks.Install();
        FlowLinks.BattleRoot = this;
        if (GameDataManager.Instance == null)
            return;
        Input.imeCompositionMode = IMECompositionMode.On;
        popupCaptionYellow = GameState.GetText("popup_gold");
        popupCaptionWhite = GameState.GetText("popup_exp");
        criticalCaption = GameState.GetText("popup_critical");
        zeroCaptionPlayer = GameState.GetText("popup_miss");
        zeroCaptionOther = GameState.GetText("popup_guard");
        zeroCaptionSpecial = GameState.GetText("popup_immune");
    }

    // The shop, the tower and the gift dialog confirm with the timed notice, in the menu and in the
    // stages alike: each scene's root puts one up unless the scene has its own.
    void Start()
    {
        if (TimedNotice.Instance != null)
            return;
        var prefab = Resources.Load(TimedNoticePath, typeof(GameObject)) as GameObject;
        if (prefab == null)
            return;
        var notice = Instantiate(prefab) as GameObject;
        notice.transform.parent = transform;
        notice.transform.localPosition = TimedNoticePlace;
        notice.transform.localRotation = Quaternion.identity;
    }

    void OnDestroy()
    {
        if (ReferenceEquals(FlowLinks.BattleRoot, this))
            FlowLinks.BattleRoot = null;
    }

    public SpriteText TimerLabel
    {
        get {
            return timerLabel;
        }
    }

    public GameObject HudGroup(int group) { return group >= 0 && group < hudGroups.Length ? hudGroups[group] : null; }

    partial void BuildLabelPools();
    partial void BuildIndicatorPools();
    partial void BuildPopupPool();
    partial void UpdateLabels();
    partial void UpdateIndicators();
    partial void CheckLabels(string shot);

    // What the shot check asks of the labels the root shows over the actors.
    public void CheckShownLabels(string shot) { CheckLabels(shot); }

    public void Initialize()
    {
        BuildLabelPools();
        BuildIndicatorPools();
        BuildPopupPool();
        if (noticeDisplay != null)
            noticeDisplay.gameObject.SetActiveRecursively(false);
        sidePanel.gameObject.SetActiveRecursively(false);
        StartCoroutine("FpsRoutine");
    }

    void Update()
    {
        GameDataManager data = GameDataManager.Instance;
        if (data == null)
            return;
        UpdateLabels();
        UpdateIndicators();
        if (data.PlaySuspended)
            return;
        if (currentNotice.Length == 0)
        {
            ShowNextNotice();
            return;
        }
        noticeTimeLeft -= Time.deltaTime;
        if (noticeTimeLeft <= 0)
            ShowNextNotice();
    }

    public void TogglePanel()
    {
        if (sidePanel != null)
            sidePanel.gameObject.SetActiveRecursively(!sidePanel.gameObject.active);
    }

    // Seconds until the new notice will have been shown to its end; 0 when it is refused.
    public float QueueNotice(string text, float duration, bool refuseDuplicates)
    {
        if (refuseDuplicates && text == currentNotice)
            return 0;
        float total = currentNotice.Length > 0 ? Mathf.Max(0, noticeTimeLeft) + duration : duration;
        foreach (QueuedNotice queued in noticeQueue)
        {
            if (refuseDuplicates && queued.text == text)
                return 0;
            total += queued.duration;
        }
        noticeQueue.Enqueue(new QueuedNotice { text = text, duration = duration });
        return total;
    }

    public void QueuePickupNotice(TolvarItemDef.ItemData definition)
    {
        string phrase = TextFormat.FormatQuantity(definition.Grade, definition.GetName(), 1, false);
        QueueNotice(string.Format(GameState.GetText(PickupNoticeKey), phrase), pickupNoticeTime, false);
    }

    void IUiRoot.ShowItemAcquired(TolvarItemDef.ItemData item) { QueuePickupNotice(item); }

    public void ShowNextNotice()
    {
        if (noticeQueue.Count > 0)
        {
            QueuedNotice next = noticeQueue.Dequeue();
            currentNotice = next.text;
            noticeTimeLeft = next.duration;
            if (noticeDisplay == null)
                return;
            noticeDisplay.gameObject.SetActiveRecursively(true);
            SpriteText text = noticeDisplay.GetComponent(typeof(SpriteText)) as SpriteText;
            if (text != null)
                text.Text = currentNotice;
            if (text != null && noticeBand != null)
                FitNoticeBand(text);
            return;
        }
        if (noticeDisplay != null)
            noticeDisplay.gameObject.SetActiveRecursively(false);
        currentNotice = string.Empty;
    }

    // However wide the language or the screen's pixels make the text, with a margin of half a line.
    void FitNoticeBand(SpriteText text)
    {
        Vector3 topLeft = text.UnclippedTopLeft, bottomRight = text.UnclippedBottomRight;
        float line = topLeft.y - bottomRight.y;
        noticeBand.Resize(bottomRight.x - topLeft.x + line, line * 1.5f);
    }

    public void ClearNotices()
    {
        noticeQueue.Clear();
        if (noticeDisplay != null)
            noticeDisplay.gameObject.SetActiveRecursively(false);
    }

    public bool IsNoticeShowing() { return currentNotice.Length > 0; }

    public int QueuedNoticeCount() { return noticeQueue.Count; }

    public void PostFixedNotice()
    {
        NoticeManager.Instance.AddNotice(GameState.GetText(FixedNoticeKey), 2, 2.0f, true);
    }

    public void StartDelayedNotice() { StartCoroutine("DelayedNoticeRoutine"); }

    IEnumerator FpsRoutine()
    {
        if (fpsDisplay == null)
            yield break;
        if (!showFps)
        {
            fpsDisplay.gameObject.active = false;
            yield break;
        }
        float timer = 0;
        while (true)
        {
            yield return null;
            timer += Time.deltaTime;
            if (timer <= FpsInterval)
                continue;
            SpriteText text = fpsDisplay.GetComponent(typeof(SpriteText)) as SpriteText;
            if (text != null && Time.deltaTime > 0)
                text.Text = ((int)(1 / Time.deltaTime)).ToString() + FpsSuffix;
            timer = 0;
        }
    }

    IEnumerator DelayedNoticeRoutine()
    {
        yield return new WaitForSeconds(1.0f);
        NoticeManager.Instance.AddNotice(GameState.GetText(DelayedNoticeKey), 0, 5.0f, false);
    }

    // The dialog the shared blocker stands under, while it is shown; null for none.
    public static Transform ShownDialog
    {
        get {
            if (blocker == null || !blocker.active || blocker.transform.parent == null)
                return null;
            return blocker.transform.parent.gameObject.active ? blocker.transform.parent : null;
        }
    }

    // Dialogs shown over each other stand at least this far apart, the last shown nearest, so that
    // none is drawn through another and a tap meets the one on top, never a button of one below.
    const float StackStep = 0.25f;

    // A dialog shown and how far it was moved to stand in front of the one before it.
    sealed class StackedDialog
    {
        public Transform dialog;
        public Vector3 moved;
    }

    // The dialogs shown, the first shown first, whoever opened them: the message dialogs and every
    // panel made modal by itself (the server select, the device window, the shop's pop-ups).
    static readonly List<StackedDialog> stack = new List<StackedDialog>();

    // The blocker lies under the first dialog shown, every later one standing wholly in front of the
    // one before it, so that each takes its own taps and closes by its own button, in any order; a
    // blocker that went with a destroyed dialog is made again from the kept prefab. Hiding a dialog
    // puts it back where it was opened and leaves the blocker under the first of those left.
    public static void SetModalBlocker(Transform parent, bool show)
    {
        stack.RemoveAll(shown => shown.dialog == null || !shown.dialog.gameObject.active);
        raised.RemoveAll(dialog => dialog == null || dialog == parent);
        if (show && parent != null)
            raised.Add(parent);
        StackedDialog entry = stack.Find(shown => shown.dialog == parent);
        if (!show)
        {
            if (entry != null)
            {
                stack.Remove(entry);
                parent.position -= entry.moved;
            }
            if (parent != null)
                parent.gameObject.SetActiveRecursively(false);
            if (stack.Count > 0)
                PlaceBlocker(stack[0].dialog);
            else if (blocker != null)
                blocker.SetActiveRecursively(false);
            return;
        }
        if (parent != null)
            parent.gameObject.SetActiveRecursively(true);
        if (parent != null && entry == null)
        {
            entry = new StackedDialog { dialog = parent };
            if (stack.Count > 0)
                entry.moved = StandInFrontOf(parent, stack[stack.Count - 1].dialog);
            stack.Add(entry);
        }
        PlaceBlocker(stack.Count > 0 ? stack[0].dialog : parent);
    }

    // The dialogs shown over the blocker and not hidden through it, whatever hid them since.
    static readonly List<Transform> raised = new List<Transform>();

    // Those of them up on the screen with no blocker shown: taps reach the screen beneath them.
    public static List<Transform> DialogsWithoutBlocker()
    {
        raised.RemoveAll(dialog => dialog == null);
        if (ShownDialog != null)
            return new List<Transform>();
        return raised.FindAll(dialog => LanguageManager.Shown(dialog));
    }

    // The dialogs shown over the first, which the blocker stands under, the last shown last.
    public static List<Transform> StackedOver(Transform first)
    {
        stack.RemoveAll(shown => shown.dialog == null || !shown.dialog.gameObject.active);
        var over = new List<Transform>();
        if (stack.Count > 1 && stack[0].dialog == first)
            for (int i = 1; i < stack.Count; ++i)
                over.Add(stack[i].dialog);
        return over;
    }

    static void PlaceBlocker(Transform parent)
    {
        if (blockerPrefab == null)
            blockerPrefab = Resources.Load(BlockerPath, typeof(GameObject)) as GameObject;
        if (blocker == null && blockerPrefab != null)
            blocker = Instantiate(blockerPrefab) as GameObject;
        if (blocker == null)
            return;
        blocker.transform.parent = parent;
        float scale = parent == null ? 1 : Mathf.Abs(parent.lossyScale.z);
        float gap = scale < 1 && scale > 1e-3f ? ShrunkBlockerGap / scale : BlockerGap;
        blocker.transform.localPosition = new Vector3(0, 0, gap);
        blocker.transform.localRotation = Quaternion.identity;
        blocker.SetActiveRecursively(true);
    }

    // Moves the dialog toward the viewer until its farthest part stands a step in front of the
    // nearest part of the one below: two dialogs opened at one depth (a notice over the server
    // select) would print their texts and buttons through each other. Returns the move.
    static Vector3 StandInFrontOf(Transform dialog, Transform below)
    {
        Vector3 towardsViewer = -below.forward;
        float step = Reach(below, below.position, towardsViewer, true) + StackStep -
                     Reach(dialog, below.position, towardsViewer, false);
        if (step <= 0)
            return Vector3.zero;
        Vector3 move = towardsViewer * step;
        dialog.position += move;
        return move;
    }

    // How far toward the viewer a dialog's nearest part stands, or its farthest, the blocker aside.
    static float Reach(Transform part, Vector3 origin, Vector3 towardsViewer, bool nearest)
    {
        float reach = Vector3.Dot(part.position - origin, towardsViewer);
        for (int i = 0; i < part.childCount; ++i)
        {
            Transform child = part.GetChild(i);
            if (blocker != null && child == blocker.transform)
                continue;
            float further = Reach(child, origin, towardsViewer, nearest);
            reach = nearest ? Mathf.Max(reach, further) : Mathf.Min(reach, further);
        }
        return reach;
    }

    // The back key on the modal panel shown last: the panel closes itself where it can.
    public static bool CloseBlockedPanel()
    {
        stack.RemoveAll(shown => shown.dialog == null || !shown.dialog.gameObject.active);
        Transform panel = stack.Count > 0 ? stack[stack.Count - 1].dialog : null;
        if (panel == null)
            return false;
        foreach (Component component in panel.GetComponents(typeof(MonoBehaviour)))
        {
            var closable = component as IBackClosable;
            if (closable != null)
            {
                closable.CloseByBack();
                return true;
            }
        }
        return false;
    }

    // A new hidden dialog, `depth` in front of the parent (the first UI camera when none is given),
    // standing free in the world at the parent camera's scale; null when the dialog prefab cannot be
    // loaded.
    public static ModalDialogController ShowOverlay(Transform parent, float depth)
    {
        if (dialogPrefab == null)
            dialogPrefab = Resources.Load(DialogPath, typeof(GameObject)) as GameObject;
        if (dialogPrefab == null)
        {
            Debug.LogError("The message dialog cannot be loaded from " + DialogPath + ".");
            return null;
        }
        if (parent == null && UIManager.Exists && UIManager.Instance.FirstUICamera != null)
            parent = UIManager.Instance.FirstUICamera.transform;
        var dialog = Instantiate(dialogPrefab) as GameObject;
        dialog.transform.parent = parent;
        dialog.transform.localPosition = new Vector3(0, 0, depth);
        dialog.transform.localRotation = Quaternion.identity;
        Camera camera = parent == null ? null : parent.camera;
        if (camera != null && camera.orthographic && camera.orthographicSize > 0)
            dialog.transform.localScale = Vector3.one * (camera.orthographicSize / DialogCameraSize);
        dialog.transform.parent = null;
        return dialog.GetComponent(typeof(ModalDialogController)) as ModalDialogController;
    }

    // The root the game data shows through: the one under the UI manager's first UI camera, else the
    // scene's (the menu reached from the title, whose UI camera still leads); null, quietly, for none.
    public static UIRootController FindForGameData()
    {
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        var root = camera == null ? null : camera.GetComponentInChildren(typeof(UIRootController)) as UIRootController;
        return root != null ? root : FindObjectOfType(typeof(UIRootController)) as UIRootController;
    }

    // The root under the UI manager's first UI camera; null, with an error, without that camera.
    public static UIRootController Find()
    {
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (camera == null)
        {
            Debug.LogError("There is no UI camera to find the UI root under.");
            return null;
        }
        return camera.GetComponentInChildren(typeof(UIRootController)) as UIRootController;
    }
}

public class QueuedNotice
{
    public string text;
    public float duration;
}
