using VarurIzorov;

// The plain animated sprite: it keeps its own state animations.
public class StateSprite : StateSpriteBase
{
    public StateAnimation[] states;

    public override StateAnimation[] States
    {
        get {
            return states;
        }
        set {
            states = value;
        }
    }

    public override void Awake()
    {
        if (states == null)
            states = new StateAnimation[0];
        base.Awake();
        InitQuad();
    }

    // The first frame its quad takes is the default frame, as the atlas packer framed it: a sprite
    // nothing plays (a panel's background) shows that, not the whole texture.
    public override void ShowWholeFrame()
    {
        SpriteFrameRecord frame = uvFromFrameDone ? null : DefaultFrame;
        if (frame != null)
            currentFrame = new SPRITE_FRAME(frame);
        base.ShowWholeFrame();
    }

    public void Setup(float w, float h, Material material)
    {
        width = w;
        height = h;
        var quad = geometry as StandaloneQuad;
        if (quad != null)
            quad.SetMaterial(material);
        InitQuad();
    }
}
