using VarurIzorov;

// The kit's still sprite: one rectangle of its texture, given in texture pixels (the corner is
// the region's bottom-left pixel, counted from the texture's top-left), with no frame animation.
public class PixelRegionSprite : SpriteRoot
{
    public Vector2 pixelCorner;
    public Vector2 pixelExtent;
    protected bool adoptUiCamera;

    public static PixelRegionSprite Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static PixelRegionSprite Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<PixelRegionSprite>(name, position, rotation);
    }

    public override void StartAnimAt(int index) {}
    public override int FindAnimIndex(string name) { return -1; }
    public override Vector2 NaturalPixelSize() { return pixelExtent; }

    Rect RegionUV
    {
        get {
            Vector2 at = PixelPointToUV(pixelCorner), size = PixelsToUVDistance(pixelExtent);
            return new Rect(at.x, at.y, size.x, size.y);
        }
    }

    public override void ShowWholeFrame()
    {
        currentFrame.texRect = RegionUV;
        shownUV = currentFrame.texRect;
    }

    public override void InitQuad()
    {
        adoptUiCamera = viewCamera == null;
        base.InitQuad();
    }

    public override void Awake()
    {
        base.Awake();
        InitQuad();
    }

    public override void Start()
    {
        if (HasStarted)
            return;
        base.Start();
        Camera first = KitUIManagerLink.FirstUICamera;
        if (adoptUiCamera && UIManager.Exists && first != null)
            UseCamera(first);
    }

    public void Setup(float w, float h, Vector2 corner, Vector2 extent)
    {
        Setup(w, h, corner, extent, Geometry != null ? Geometry.Material : null);
    }

    public void Setup(float w, float h, Vector2 corner, Vector2 extent, Material material)
    {
        width = w;
        height = h;
        pixelCorner = corner;
        pixelExtent = extent;
        uvFromFrameDone = false;
        if (!batched)
            SetMaterial(material);
        InitQuad();
    }

    public void SetPixelCorner(int x, int y) { SetPixelCorner(new Vector2(x, y)); }

    public void SetPixelCorner(Vector2 corner)
    {
        pixelCorner = corner;
        shownUV = RegionUV;
        currentFrame.texRect = shownUV;
        SetEdgeInset(edgeInsetPixels);
        if (sizeFromUVs || sizeFromPixels)
            FitSizeToFrame();
    }

    public void SetPixelExtent(int w, int h) { SetPixelExtent(new Vector2(w, h)); }

    // The position stays as the corner (and its inset) left it.
    public void SetPixelExtent(Vector2 extent)
    {
        pixelExtent = extent;
        Vector2 size = PixelsToUVDistance(extent);
        shownUV = new Rect(shownUV.x, shownUV.y, size.x, size.y);
        currentFrame.texRect = shownUV;
        if (sizeFromUVs || sizeFromPixels)
            FitSizeToFrame();
    }

    public override void CopyFrom(SpriteRoot s)
    {
        base.CopyFrom(s);
        var region = s as PixelRegionSprite;
        if (region == null)
            return;
        pixelCorner = region.pixelCorner;
        pixelExtent = region.pixelExtent;
        ShowWholeFrame();
        SetEdgeInset(region.edgeInsetPixels);
        if (sizeFromUVs || sizeFromPixels)
            FitSizeToFrame();
        else
            Resize(region.width, region.height);
    }
}
