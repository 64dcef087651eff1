using VarurIzorov;

// The kit's demo page: a button that counts its presses, a toggle, a slider and a scroll list of
// ten rows, drawn from the UI atlas's cells, whose last action the caption reports.
public class KitDemoPanel : UIPlainPanel
{
    public const int RowCount = 10;
    // The page's size in world units, about its centre.
    public const float Width = 300, Height = 220;

    // The atlas's cells, one state each, as the packer framed them.
    public StateSprite atlasFrames;
    public Material atlasMaterial;

    UIButton button;
    UIGroupToggle toggle;
    UIValueSlider slider;
    UIScrollingList list;
    SpriteText caption;
    int presses;

    public UIButton Button
    {
        get {
            return button;
        }
    }
    public UIGroupToggle Toggle
    {
        get {
            return toggle;
        }
    }
    public UIValueSlider Slider
    {
        get {
            return slider;
        }
    }
    public UIScrollingList List
    {
        get {
            return list;
        }
    }
    public int Presses
    {
        get {
            return presses;
        }
    }
    public string Caption
    {
        get {
            return caption != null ? caption.Text : null;
        }
    }

    // The controls are made before the panel collects its children.
    public override void Start()
    {
        if (startDone)
            return;
        if (atlasFrames == null || atlasMaterial == null)
        {
            Debug.LogError("The kit demo panel " + name + " has no atlas to draw its controls with.");
            return;
        }
        MakeBackground();
        button = Make<UIButton>("Button", new Vector3(-80, 70, 0), 90, 26, "idle", "hover", "pressed", "inactive");
        button.notifyTarget = this;
        button.notifyMethod = "OnButton";
        button.Text = "Press";
        toggle = Make<UIGroupToggle>("Toggle", new Vector3(40, 70, 0), 26, 26, "toggle-on", "toggle-off", "inactive");
        toggle.AddChangeHandler(control => Report("Toggle " + (toggle.Value ? "on" : "off")));
        slider = Make<UIValueSlider>("Slider", new Vector3(-40, 30, 0), 160, 14, "pressed", "track", "knob", "knob",
                                     "knob", s => s.knobDimensions = new Vector2(10, 22));
        slider.AddChangeHandler(control => Report("Slider " + slider.Value.ToString("0.00")));
        MakeList();
        base.Start();
    }

    void MakeBackground()
    {
        var back = Child("Background", new Vector3(0, 0, 2));
        var sprite = (StateSprite)back.AddComponent(typeof(StateSprite));
        sprite.states = new[] { new StateAnimation("panel") };
        sprite.states[0].frames = new[] { Frame("panel") };
        sprite.width = Width;
        sprite.height = Height;
        back.active = true;
        sprite.SetMaterial(atlasMaterial);
        sprite.Start();
        sprite.PlayAnimByIndex(0);
        var label = Child("Caption", new Vector3(-140, -95, -0.5f));
        label.AddComponent(typeof(MeshFilter));
        var renderer = (Renderer)label.AddComponent(StandaloneQuad.MeshRendererClass);
        renderer.sharedMaterial = atlasMaterial;
        caption = (SpriteText)label.AddComponent(typeof(SpriteText));
        label.active = true;
        caption.pixelPerfect = true;
        caption.Text = "Ready";
    }

    GameObject Child(string childName, Vector3 localPosition)
    {
        var child = new GameObject(childName);
        child.layer = gameObject.layer;
        child.transform.parent = transform;
        child.transform.localPosition = localPosition;
        child.active = false;
        return child;
    }

    SpriteFrameRecord Frame(string cell)
    {
        foreach (StateAnimation state in atlasFrames.states)
            if (state.name == cell && state.frames != null && state.frames.Length > 0)
                return state.frames[0];
        Debug.LogError("The UI atlas has no cell " + cell + ".");
        return new SpriteFrameRecord();
    }

    // A control whose states show the given cells in order, made while its object is inactive so
    // that it wakes with them.
    T Make<T>(string childName, Vector3 localPosition, float w, float h, params string[] cells)
        where T : SpriteControlBase { return Make<T>(childName, localPosition, w, h, cells, null); }

    T Make<T>(string childName, Vector3 localPosition, float w, float h, string c0, string c1, string c2, string c3,
              string c4, System.Action<T> configure)
        where T : SpriteControlBase
    {
        return Make<T>(childName, localPosition, w, h, new[] { c0, c1, c2, c3, c4 }, configure);
    }

    T Make<T>(string childName, Vector3 localPosition, float w, float h, string[] cells, System.Action<T> configure)
        where T : SpriteControlBase
    {
        GameObject child = Child(childName, localPosition);
        var control = (T)child.AddComponent(typeof(T));
        for (int i = 0; i < cells.Length; ++i)
            control.States[i].frames = new[] { Frame(cells[i]) };
        control.width = w;
        control.height = h;
        if (configure != null)
            configure(control);
        child.active = true;
        control.SetMaterial(atlasMaterial);
        control.Start();
        return control;
    }

    void MakeList()
    {
        GameObject holder = Child("List", new Vector3(75, -35, 0));
        list = (UIScrollingList)holder.AddComponent(typeof(UIScrollingList));
        list.axis = (int)ListAxis.Vertical;
        list.viewSize = new Vector2(120, 110);
        list.gap = 2;
        holder.active = true;
        for (int i = 1; i <= RowCount; ++i)
        {
            UIListEntry row =
                Make<UIListEntry>("Row " + i, Vector3.zero, 110, 18, "row", "hover", "pressed", "inactive");
            row.transform.parent = null;
            list.Append(row);
            row.Text = "Row " + i;
        }
        list.AddChangeHandler(control =>
                              {
                                  if (list.SelectedItem != null)
                                      Report("Picked " + list.SelectedItem.Text);
                              });
    }

    void OnButton()
    {
        ++presses;
        Report("Pressed " + presses);
    }

    void Report(string text)
    {
        if (caption != null)
            caption.Text = text;
    }
}
