using VarurIzorov;

// The text-entry control: its text is clipped to an inner area, a blinking cursor follows the
// insertion point, and the on-screen keyboard that the UI manager opens feeds it typed text.
public class UITextField : SpriteControlBase, IKeyFocusable
{
    public delegate void FocusListener(UITextField field, bool gained);
    public delegate string ValidationListener(UITextField field, string text);

    public static readonly string[] StateNames = { "Field", "Cursor" };
    const string CursorTransitionName = "Cursor blink";
    const string CursorSuffix = " cursor";
    const string Placeholder = "|";

    public StateAnimation[] states = { new StateAnimation(StateNames[0]), new StateAnimation(StateNames[1]) };
    public KitTransitionList[] stateTransitions = {
        new KitTransitionList(new KitTransition[0]),
        new KitTransitionList(new[] { new KitTransition(CursorTransitionName) }),
    };
    public string maskText = "*";
    public MonoBehaviour commitTarget;
    public string commitMessage = "";
    protected CommitListener commitListeners;
    protected ValidationListener validationListeners;
    public AudioSource keySound;
    public AudioSource limitSound;
    protected StateSprite cursorSprite;
    protected FocusListener focusListeners;
    public Vector2 textInset;
    protected Rect3D textClip;
    protected Vector2 textAreaTopLeft;
    protected Vector2 textAreaBottomRight;
    public int lengthLimit;
    // Shown in the field, and by the keyboard, while the text is empty; never part of the text, so
    // the first key typed replaces it.
    protected string hintText = "";
    public bool allowLineBreaks;
    public bool maskInput;
    public Vector2 cursorSize;
    public QuadAnchor cursorAnchor = QuadAnchor.BottomLeft;
    public Vector3 cursorOffset = new Vector3(0, 0, -0.1f);
    public bool cursorOnHandhelds;
    protected bool limitExceeded;
    public int keyboardKind;
    public bool useAutoCorrection;
    public bool alertStyleKeyboard;
    public bool hideKeyboardTextField;
    public bool refuseKeyboardFocus;
    public bool commitWhenUnfocused;
    public int focusTriggerEvent = (int)PointerEventKind.Down;
    protected int insertIndex;
    protected Vector3 lastPosition;
    protected Quaternion lastRotation;
    protected Vector3 lastScale;
    protected bool hasFocus;
    // The keyboard's Done commits before the focus goes: letting go then commits no second time.
    protected bool editCommitted;
    protected Vector3 textHome;

    public static UITextField Spawn(string name, Vector3 position)
    {
        return Spawn(name, position, Quaternion.identity);
    }

    public static UITextField Spawn(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UITextField>(name, position, rotation);
    }

    public override StateAnimation[] States
    {
        get {
            return states;
        }
        set {
            states = value;
        }
    }

    public string HintText
    {
        get {
            return hintText;
        }
        set {
            hintText = value ?? "";
            Text = labelText ?? "";
        }
    }
    public bool LimitExceeded
    {
        get {
            return limitExceeded;
        }
    }
    public int InsertIndex
    {
        get {
            return insertIndex;
        }
    }
    public StateSprite CursorSprite
    {
        get {
            return cursorSprite;
        }
    }
    public bool HasFocus
    {
        get {
            return hasFocus;
        }
    }
    public Rect3D TextClip
    {
        get {
            return textClip;
        }
    }

    public override KitTransitionList[] TransitionSets
    {
        get {
            return stateTransitions;
        }
        set {
            stateTransitions = value;
        }
    }

    public void SetCommitListeners(CommitListener listener) { commitListeners = listener; }
    public void AddCommitListener(CommitListener listener) { commitListeners += listener; }
    public void RemoveCommitListener(CommitListener listener) { commitListeners -= listener; }
    public void SetFocusListener(FocusListener listener) { focusListeners = listener; }
    public void AddFocusListener(FocusListener listener) { focusListeners += listener; }
    public void RemoveFocusListener(FocusListener listener) { focusListeners -= listener; }
    public void SetValidationListener(ValidationListener listener) { validationListeners = listener; }
    public void AddValidationListener(ValidationListener listener) { validationListeners += listener; }
    public void RemoveValidationListener(ValidationListener listener) { validationListeners -= listener; }

    public override void RemapNotifyTarget(object owner, INotifyRemapper remapper)
    {
        commitTarget = remapper.Remap(commitTarget, ref commitMessage);
    }

    public override void Start()
    {
        if (HasStarted)
            return;
        // Here rather than at awake: a field on a panel kept off is given its hint or text, and so
        // started, before it wakes, and its label would be made centred on its left edge.
        labelAlignment = 0;
        labelAnchor = 0;
        bool framed = ShowFirstFrame(states[0]);
        base.Start();
        // The quad was made before the frame was taken: without this it shows the whole texture.
        if (framed)
            RefreshUVs();
        if (label == null)
        {
            Text = Placeholder;
            Text = "";
        }
        if (label != null)
        {
            label.Password = maskInput;
            label.maskCharacter = maskText;
            label.multiline = allowLineBreaks;
        }
        insertIndex = labelText != null ? labelText.Length : 0;
        if (Application.isPlaying)
        {
            if (collider == null)
                CreateFittedCollider();
            if (Application.platform != RuntimePlatform.IPhonePlayer || cursorOnHandhelds)
                BuildCursor();
        }
        lastPosition = transform.position;
        lastRotation = transform.rotation;
        lastScale = transform.lossyScale;
        RecomputeTextClip();
        if (batched && hidden)
            SetHidden(true);
    }

    KitTransition CursorTransition
    {
        get {
            return stateTransitions[1].list[0];
        }
    }

    void BuildCursor()
    {
        var cursorObject = new GameObject(name + CursorSuffix);
        cursorObject.transform.parent = transform;
        cursorObject.transform.localPosition = Vector3.zero;
        cursorObject.transform.localRotation = Quaternion.identity;
        cursorObject.transform.localScale = Vector3.one;
        cursorObject.layer = gameObject.layer;
        cursorObject.active = false;
        cursorSprite = (StateSprite)cursorObject.AddComponent(typeof(StateSprite));
        cursorSprite.states = new[] { new StateAnimation(StateNames[1]) };
        cursorSprite.states[0].CopyFrom(states[1]);
        cursorObject.active = true;
        cursorSprite.plane = plane;
        cursorSprite.offset = cursorOffset;
        cursorSprite.SetAnchor(cursorAnchor);
        cursorSprite.keepAcrossLevels = keepAcrossLevels;
        if (!batched)
        {
            if (renderer != null)
                cursorSprite.SetMaterial(renderer.sharedMaterial);
        }
        else if (batcher != null)
        {
            cursorSprite.SetBatched(true);
            cursorSprite.batcher = batcher;
            batcher.EnrolSprite(cursorSprite);
            cursorSprite.SetBatchOrder(batchOrder + 1);
        }
        else
            Debug.LogError("The batched text field " + name + " has no batcher to draw its cursor.");
        cursorSprite.sizeFromUVs = sizeFromUVs;
        if (sizeFromPixels)
            cursorSprite.sizeFromPixels = true;
        else
            cursorSprite.Resize(cursorSize.x, cursorSize.y);
        cursorSprite.Start();
        if (states[1].frames != null && states[1].frames.Length > 0)
            cursorSprite.PlayAnim(0, 0);
        cursorSprite.ViewCamera = viewCamera;
        cursorSprite.SetHidden(true);
        CursorTransition.MainSubject = cursorObject;
        RefreshCursor();
        if (container != null)
            container.RegisterSubject(cursorObject);
        if (sizeFromUVs)
            cursorSprite.Resize(cursorSize.x, cursorSize.y);
    }

    public void ApplyTextInset(Vector2 inset)
    {
        textInset = inset;
        Vector3 c = GetQuadCenter();
        textAreaTopLeft = new Vector2(c.x + inset.x - width * 0.5f, c.y - inset.y + height * 0.5f);
        textAreaBottomRight = new Vector2(c.x - inset.x + width * 0.5f, c.y + inset.y - height * 0.5f);
        if (label == null)
            return;
        if (!allowLineBreaks)
        {
            label.maxWidth = 0;
            return;
        }
        float line;
        switch (label.Anchor % 3)
        {
        case 0: line = textAreaBottomRight.x - textHome.x; break;
        case 1: line = 2.0f * (textAreaBottomRight.x - textAreaTopLeft.x) - 2.0f * Mathf.Abs(textHome.x); break;
        default: line = textHome.x - textAreaTopLeft.x; break;
        }
        label.maxWidth = line / label.transform.localScale.x;
    }

    public void RecomputeTextClip()
    {
        if (label == null)
            return;
        float left = textAreaTopLeft.x, right = textAreaBottomRight.x, top = textAreaTopLeft.y,
              bottom = textAreaBottomRight.y;
        if (ClipOn)
        {
            Rect r = Rect3D.Transformed(ClipArea, transform.worldToLocalMatrix).ToRect();
            float l = Mathf.Clamp(r.x, left, right), rr = Mathf.Clamp(r.x + r.width, left, right);
            float t = Mathf.Clamp(r.y + r.height, bottom, top), b = Mathf.Clamp(r.y, bottom, top);
            left = l;
            right = rr;
            top = t;
            bottom = b;
        }
        textClip = new Rect3D(new Vector3(left, top, 0), new Vector3(right, top, 0), new Vector3(left, bottom, 0));
        textClip.MultiplyByMatrix(transform.localToWorldMatrix);
        label.ClippingRect = textClip;
        if (cursorSprite != null)
            cursorSprite.ClipArea = textClip;
    }

    protected override void ClipChanged() { RecomputeTextClip(); }

    public override string Text
    {
        get {
            return labelText;
        }
        set {
            bool created = label == null;
            if (created && Application.isPlaying && !HasStarted)
                Start();
            created = label == null;
            bool atEnd = labelText == null || insertIndex == labelText.Length;
            SetLabelText(value);
            if (label != null && string.IsNullOrEmpty(labelText) && hintText.Length > 0)
                label.Text = hintText;
            if (lengthLimit > 0)
                limitExceeded = value != null && value.Length > lengthLimit;
            if (created && label != null)
            {
                label.transform.localPosition =
                    new Vector3(-width * 0.5f + textInset.x, height * 0.5f - textInset.y, 0);
                label.removeUnsupportedCharacters = true;
                label.parseColorTags = false;
                label.multiline = allowLineBreaks;
                // Its home and the text area before the caret is placed below: the caret's scroll
                // keeps the text between them, and found neither yet, so drew the text from the middle.
                textHome = label.transform.localPosition;
                ApplyTextInset(textInset);
            }
            if (transform.position != lastPosition || transform.rotation != lastRotation ||
                transform.lossyScale != lastScale)
            {
                lastPosition = transform.position;
                lastRotation = transform.rotation;
                lastScale = transform.lossyScale;
                RecomputeTextClip();
            }
            if (atEnd)
                insertIndex = labelText != null ? labelText.Length : 0;
            RefreshCursor();
            if (changeHandlers != null)
                changeHandlers(this);
        }
    }

    public string EditedText
    {
        get {
            return labelText;
        }
    }

    public string AcceptTypedText(string text, ref int insertion)
    {
        if (!allowLineBreaks)
        {
            text = DropFirst(text, '\n');
            text = DropFirst(text, '\r');
        }
        if (validationListeners != null)
            text = validationListeners(this, text);
        editCommitted = false;
        if (lengthLimit > 0 && text.Length > lengthLimit)
        {
            ChangeHandler held = changeHandlers;
            changeHandlers = null;
            Text = text.Substring(0, lengthLimit);
            insertIndex = Mathf.Clamp(insertion, 0, lengthLimit);
            limitExceeded = true;
            changeHandlers = held;
            if (changeHandlers != null)
                changeHandlers(this);
            if (limitSound != null && limitSound.clip != null)
                limitSound.PlayOneShot(limitSound.clip);
        }
        else
        {
            Text = text;
            insertIndex = insertion;
            if (keySound != null && keySound.clip != null)
                keySound.PlayOneShot(keySound.clip);
            if (changeHandlers != null)
                changeHandlers(this);
        }
        if (cursorSprite != null && cursorSprite.Hidden && hasFocus)
            cursorSprite.SetHidden(false);
        RefreshCursor();
        if (UIManager.Exists && UIManager.Instance.KeyFocus == null && !commitWhenUnfocused)
            FireCommit();
        return labelText;
    }

    // A line break ends single-line editing.
    static string DropFirst(string text, char mark)
    {
        int at = text.IndexOf(mark);
        if (at < 0)
            return text;
        if (UIManager.Exists)
            UIManager.Instance.SetKeyFocus(null);
        return text.Remove(at, 1);
    }

    public string BeginKeyboardEdit(ref KEYBOARD_INFO info)
    {
        info.keyboardType = keyboardKind;
        info.autoCorrection = useAutoCorrection;
        info.multiline = allowLineBreaks;
        info.secure = maskInput;
        info.alert = alertStyleKeyboard;
        info.hideInput = hideKeyboardTextField;
        info.insertion = insertIndex;
        info.hint = hintText;
        editCommitted = false;
        ShowCursor();
        return labelText;
    }

    public void EndKeyboardEdit()
    {
        if (focusListeners != null)
            focusListeners(this, false);
        if (commitWhenUnfocused && !editCommitted)
            FireCommit();
        hasFocus = false;
        HideCursor();
    }

    public void FireCommit()
    {
        editCommitted = true;
        if (commitTarget != null && !string.IsNullOrEmpty(commitMessage))
            commitTarget.Invoke(commitMessage, 0.0f);
        if (commitListeners != null)
            commitListeners(this);
    }

    public override bool WantsKeyboardFocus()
    {
        if (refuseKeyboardFocus)
            return false;
        hasFocus = IsEnabled;
        return hasFocus;
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (!RunPointerHandlers(ref ptr))
            return;
        if (ptr.eventKind == focusTriggerEvent && focusListeners != null)
            focusListeners(this, true);
        base.ReactToPointer(ref ptr);
    }

    void ShowCursor()
    {
        if (cursorSprite == null)
            return;
        RecomputeTextClip();
        cursorSprite.SetHidden(false);
        RefreshCursor();
        if (!cursorSprite.Hidden)
        {
            CursorTransition.Start();
            if (cursorSprite.Animations != null && cursorSprite.Animations.Length > 0)
                cursorSprite.PlayAnim(0, 0);
        }
    }

    void HideCursor()
    {
        if (cursorSprite == null)
            return;
        CursorTransition.FinishAll();
        cursorSprite.SetHidden(true);
    }

    public override void SetHidden(bool hide)
    {
        base.SetHidden(hide);
        if (cursorSprite != null)
            cursorSprite.SetHidden(hide || !hasFocus);
        if (!hide)
            RecomputeTextClip();
    }

    public void RefreshCursor() { PlaceCursor(true); }

    void PlaceCursor(bool mayScroll)
    {
        if (label == null)
            return;
        int plain = Mathf.Clamp(insertIndex, 0, label.PlainText != null ? label.PlainText.Length : 0);
        Vector3 p = transform.InverseTransformPoint(label.GetCaretPosition(label.PlainToDisplayIndex(plain)));
        Vector3 top = p + Vector3.up * label.BaseHeight * label.transform.localScale.y;
        if (mayScroll)
        {
            Transform t = label.transform;
            bool moved = false;
            if (allowLineBreaks)
            {
                if (top.y > textAreaTopLeft.y)
                {
                    t.localPosition -= Vector3.up * label.LineSpan;
                    moved = true;
                }
                else if (p.y < textAreaBottomRight.y)
                {
                    t.localPosition += Vector3.up * label.LineSpan;
                    moved = true;
                }
            }
            else
            {
                float centre = GetQuadCenter().x;
                if (p.x < textAreaTopLeft.x)
                {
                    Vector3 at = t.localPosition;
                    at.x = Mathf.Min(at.x + Mathf.Abs(centre - p.x), textHome.x);
                    t.localPosition = at;
                    moved = true;
                }
                else if (p.x > textAreaBottomRight.x)
                {
                    t.localPosition -= Vector3.right * Mathf.Abs(centre - p.x);
                    moved = true;
                }
            }
            if (moved)
            {
                PlaceCursor(false);
                label.ClippingRect = textClip;
                return;
            }
        }
        if (cursorSprite == null)
            return;
        CursorTransition.FinishAll();
        cursorSprite.transform.localPosition = p;
        CursorTransition.Start();
        if (cursorSprite.Animations != null && cursorSprite.Animations.Length > 0)
            cursorSprite.PlayAnim(0, 0);
        cursorSprite.ClipArea = textClip;
    }

    public void MoveCursorToPoint(Vector3 worldPoint)
    {
        if (cursorSprite == null || label == null)
            return;
        insertIndex = label.DisplayToPlainIndex(label.FindInsertionIndex(worldPoint));
        if (UIManager.Exists)
            UIManager.Instance.CaretIndex = insertIndex;
        RefreshCursor();
    }

    public void CursorLineUp() { MoveByLine(1); }
    public void CursorLineDown() { MoveByLine(-1); }

    void MoveByLine(float direction)
    {
        if (cursorSprite == null || label == null)
            return;
        Vector3 at = label.GetCaretPosition(label.PlainToDisplayIndex(insertIndex));
        MoveCursorToPoint(at + Vector3.up * direction * label.LineSpan * label.transform.lossyScale.y);
    }

    public override IChildContainer ParentContainer
    {
        get {
            return container;
        }
        set {
            if (value != container && cursorSprite != null)
            {
                if (container != null && UIManager.IsAlive(container))
                    container.DetachChild(cursorSprite.gameObject);
                if (value != null)
                    value.AttachChild(cursorSprite.gameObject);
            }
            base.ParentContainer = value;
        }
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var field = s as UITextField;
        if (field == null)
            return;
        if ((flags & (int)CopyParts.Options) != 0)
        {
            lengthLimit = field.lengthLimit;
            allowLineBreaks = field.allowLineBreaks;
            maskInput = field.maskInput;
            maskText = field.maskText;
            refuseKeyboardFocus = field.refuseKeyboardFocus;
            focusTriggerEvent = field.focusTriggerEvent;
            textInset = field.textInset;
            keyboardKind = field.keyboardKind;
            useAutoCorrection = field.useAutoCorrection;
            alertStyleKeyboard = field.alertStyleKeyboard;
            hideKeyboardTextField = field.hideKeyboardTextField;
            keySound = field.keySound;
            limitSound = field.limitSound;
        }
        if ((flags & (int)CopyParts.Callbacks) != 0)
        {
            commitTarget = field.commitTarget;
            commitMessage = field.commitMessage;
        }
        if ((flags & (int)CopyParts.Look) != 0)
        {
            if (cursorSprite != null && field.cursorSprite != null)
                cursorSprite.CopyFrom(field.cursorSprite);
            cursorSize = field.cursorSize;
            cursorOffset = field.cursorOffset;
            cursorAnchor = field.cursorAnchor;
            cursorOnHandhelds = field.cursorOnHandhelds;
        }
        if ((flags & (int)CopyParts.Status) != 0)
        {
            insertIndex = field.insertIndex;
            Text = field.Text;
        }
        ApplyTextInset(textInset);
    }
}
