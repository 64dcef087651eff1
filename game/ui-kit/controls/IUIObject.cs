using VarurIzorov;

// Every UI object: controls, panels, lists. The UI manager reaches them only through this.
public interface IUIObject
{
    bool IsEnabled { get; set; }
    // When the object goes away, the UI manager drops it as a pointer target.
    bool ReleasePointers { get; set; }
    // The object that takes a pointer whose pick ray hit this one; null drops the hit.
    IUIObject Acknowledge(ref POINTER_INFO ptr);
    IChildContainer ParentContainer { get; set; }
    GameObject gameObject { get; }
    Transform transform { get; }
    string ToString();
    string name { get; }
    bool AcceptContainer(IChildContainer container);
    bool WantsKeyboardFocus();
    void HandlePointer(POINTER_INFO ptr);
    void SetPointerHandler(PointerHandler handler);
    void AddPointerHandler(PointerHandler handler);
    void RemovePointerHandler(PointerHandler handler);
    void SetChangeHandler(ChangeHandler handler);
    void AddChangeHandler(ChangeHandler handler);
    void RemoveChangeHandler(ChangeHandler handler);
}

// A panel or a list: controls hand it their label and layer objects.
public interface IChildContainer : IUIObject
{
    void AttachChild(GameObject obj);
    void DetachChild(GameObject obj);
    void RegisterSubject(GameObject obj);
    void UnregisterSubject(GameObject obj);
}

// Lets a remapper rewrite a control's notify target and method.
public interface INotifyRemapper
{
    MonoBehaviour Remap(MonoBehaviour target, ref string method);
}

// One state of a control: its animation, its transitions and its label text.
public struct ControlStateInfo
{
    public string name;
    public StateAnimation animation;
    public KitTransitionList transitions;
    public string label;
}

public interface IStatefulControl
{
    string Text { get; set; }
    bool LabelInCollider { get; set; }
    void FitCollider();
    void Copy(IUIObject source);
    void Copy(IUIObject source, int flags);
    int DrawStateInspector(int state, bool expanded);
    int DrawExtraInspector(int state);
    void RemapNotifyTarget(object owner, INotifyRemapper remapper);
    string[] ListStateNames();
    KitTransitionList GetTransitionSet(int state);
    KitTransitionList[] TransitionSets { get; set; }
    string GetLabelForState(int state);
    void SetLabelForState(int state, string text);
    void ShowLabelForState(int state);
    ControlStateInfo GetStateInfo(int state);
    object Payload { get; set; }
}

// The object that takes typed text (the text field).
public interface IKeyFocusable
{
    void EndKeyboardEdit();
    string AcceptTypedText(string text, ref int insertion);
    string BeginKeyboardEdit(ref KEYBOARD_INFO info);
    void FireCommit();
    void SetCommitListeners(CommitListener listener);
    string EditedText { get; }
    void CursorLineUp();
    void CursorLineDown();
}

public interface IDragDropControl
{
    object Payload { get; set; }
    bool DragEnabled { get; set; }
    LayerMask DropLayers { get; set; }
    bool DragActive { get; set; }
    GameObject HoverTarget { get; set; }
    bool DropAccepted { get; set; }
    float DragLift { get; set; }
    int ReturnEasing { get; set; }
    float ReturnDuration { get; set; }
    void FollowPointer(POINTER_INFO ptr);
    void AbortDrag();
    void DeliverDragEvent(KitDragDropParams parms);
    void AddDragListener(DragListener listener);
    void RemoveDragListener(DragListener listener);
    void SetDragListener(DragListener listener);
    void SetDragPointerHandler(PointerHandler handler);
    void AddDragPointerHandler(PointerHandler handler);
    void RemoveDragPointerHandler(PointerHandler handler);
    PointerHandler GetDragPointerHandler();
}
