using VarurIzorov;

// The demo's sprite HUD: a camera of its own, far below the harbour (so the harbour's camera never
// sees the HUD), draws the HUD layer over the harbour's picture at one world unit per screen pixel;
// the kit's sprites and labels in its care play their state animations, and the panel slides in from
// the left fading in, rests, and slides on out to the right fading out, over and over, through two
// transitions.
public class SpriteHudShowcase : MonoBehaviour
{
    public int hudLayer = 12;
    public float cameraDepth = 10;
    public SpriteRoot[] sprites = new SpriteRoot[0];
    public SpriteText[] labels = new SpriteText[0];
    public ScreenPositioner[] positioners = new ScreenPositioner[0];
    public StateSprite panel;
    public SpriteText panelLabel;
    // How far the panel travels, and the seconds it takes to slide, to rest shown and to rest hidden.
    public float slideDistance = 320;
    public float slideSeconds = 0.8f;
    public float restSeconds = 2.5f;
    public float hiddenSeconds = 0.6f;

    Camera hudCamera;
    KitTransition slideIn, slideOut;
    Vector3 restPosition;
    Vector3 clippedAt;
    bool cycling;
    float phaseStart;
    bool shown;

    public Camera HudCamera
    {
        get {
            return hudCamera;
        }
    }
    public bool PanelShown
    {
        get {
            return shown;
        }
    }
    public Vector3 PanelRestPosition
    {
        get {
            return restPosition;
        }
    }

    // Before any sprite starts: they then take this camera when they pick theirs.
    public void Awake()
    {
        hudCamera = (Camera)gameObject.AddComponent(typeof(Camera));
        hudCamera.orthographic = true;
        hudCamera.clearFlags = CameraClearFlags.Depth;
        hudCamera.cullingMask = 1 << hudLayer;
        hudCamera.depth = cameraDepth;
        hudCamera.nearClipPlane = 0.1f;
        hudCamera.farClipPlane = 100;
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null)
                sprite.viewCamera = hudCamera;
        foreach (SpriteText label in labels)
            if (label != null)
                label.renderCamera = hudCamera;
        foreach (ScreenPositioner positioner in positioners)
            if (positioner != null)
                positioner.viewCamera = hudCamera;
    }

    public void Start()
    {
        foreach (SpriteRoot sprite in sprites)
        {
            var animated = sprite as StateSprite;
            if (animated != null && animated.states.Length > 0)
                animated.PlayAnimByIndex(0);
        }
    }

    // The cycle begins on the first frame, once every object has started and the positioners have
    // placed the panel.
    public void Update()
    {
        FitToScreen();
        if (panel == null)
            return;
        if (!cycling)
            BeginCycle();
        float since = Time.time - phaseStart;
        float phase = shown ? slideSeconds + restSeconds : slideSeconds + hiddenSeconds;
        if (since < phase)
            return;
        phaseStart = Time.time;
        shown = !shown;
        KitAnimationPump.Instance.RunTransition(shown ? slideIn : slideOut);
    }

    // A text is clipped where it stands when it is rebuilt, and the pump may step the label's fade
    // before the panel's move: once the frame's animations have run, a moved label is rebuilt.
    public void LateUpdate()
    {
        if (cycling && panelLabel != null && panel.transform.localPosition != clippedAt)
            ClipLabelToRest();
    }

    // One world unit per pixel of the camera's picture as it is now: a player learns its screen's size
    // after the level has woken, and a window may change it. What is placed on it is placed again.
    void FitToScreen()
    {
        float size = hudCamera.pixelHeight / 2.0f;
        if (!(size > 0) || hudCamera.orthographicSize == size)
            return;
        hudCamera.orthographicSize = size;
        foreach (SpriteText label in labels)
            if (label != null)
                label.SetCamera(hudCamera);
        foreach (ScreenPositioner positioner in positioners)
            if (positioner != null)
                positioner.UseCamera(hudCamera);
        if (cycling && panelLabel != null)
            ClipLabelToRest();
    }

    void ClipLabelToRest()
    {
        // The label shows only over the panel's resting place: it is cut as the panel slides.
        clippedAt = panel.transform.localPosition;
        Vector3 topLeft = restPosition + new Vector3(-panel.width / 2, panel.height / 2, 0);
        panelLabel.ClippingRect =
            new Rect3D(topLeft, topLeft + new Vector3(panel.width, 0, 0), topLeft - new Vector3(0, panel.height, 0));
    }

    void BeginCycle()
    {
        cycling = true;
        restPosition = panel.transform.localPosition;
        if (panelLabel != null)
            ClipLabelToRest();
        slideIn = MakeSlide("Slide in", restPosition - new Vector3(slideDistance, 0, 0), restPosition, 0, 1);
        slideOut = MakeSlide("Slide out", restPosition, restPosition + new Vector3(slideDistance, 0, 0), 1, 0);
        shown = true;
        phaseStart = Time.time;
        KitAnimationPump.Instance.RunTransition(slideIn);
    }

    KitTransition MakeSlide(string name, Vector3 from, Vector3 to, float alphaFrom, float alphaTo)
    {
        var transition = new KitTransition(name);
        transition.MainSubject = panel.gameObject;
        if (panelLabel != null)
            transition.SubSubjects.Add(panelLabel.gameObject);
        KitAnimationSettings move = transition.AddAnimation(KitAnimation.ANIM_TYPE.Translate);
        move.mode = KitAnimation.ANIM_MODE.FromTo;
        move.vec = from;
        move.vec2 = to;
        move.duration = slideSeconds;
        move.easing = (int)KitAnimation.EASING_TYPE.QuadraticOut;
        foreach (KitAnimation.ANIM_TYPE fade in new[] { KitAnimation.ANIM_TYPE.FadeSpriteAlpha,
                                                        KitAnimation.ANIM_TYPE.FadeTextAlpha })
        {
            KitAnimationSettings settings = transition.AddAnimation(fade);
            settings.mode = KitAnimation.ANIM_MODE.FromTo;
            settings.color = new Color(1, 1, 1, alphaFrom);
            settings.color2 = new Color(1, 1, 1, alphaTo);
            settings.duration = slideSeconds;
        }
        return transition;
    }
}
