using VarurIzorov;

// What a scroll list asks of its items: their edges, hiding and clipping, their index and owner,
// and their selection.
public interface IUIListObject : IUIObject
{
    bool HoldsControls { get; }
    void MeasureOuterEdges();
    Vector2 OuterTopLeft { get; }
    Vector2 OuterBottomRight { get; }
    void SetHidden(bool hide);
    bool Batched { get; }
    Rect3D ClipArea { get; set; }
    bool ClipOn { get; set; }
    void ClearClip();
    void FitCollider();
    void AttachToList(UIScrollingList list);
    UIScrollingList OwnerList { get; }
    int ListIndex { get; set; }
    string Text { get; set; }
    SpriteText Label { get; }
    bool IsSelected { get; set; }
    void OnDestroy();
    Camera ViewCamera { get; set; }
    void UseCamera();
}
