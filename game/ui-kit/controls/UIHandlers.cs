using VarurIzorov;

// The handler chains of the kit: each field holding one is a chain, set replaces, add combines,
// remove takes out.
public delegate void PointerHandler(ref POINTER_INFO ptr);
public delegate void ChangeHandler(IUIObject control);
public delegate void DragListener(KitDragDropParams parms);
public delegate void PositionUpdater(POINTER_INFO ptr);
public delegate void CommitListener(IKeyFocusable control);
