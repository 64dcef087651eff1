using System;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The base of every sprite of the kit: one textured, coloured quad. It decides where the quad's
// corners lie (size, anchor, plane, offset, winding), which part of the texture shows (the frame's
// UVs, an edge inset, cutting and clipping), sizes itself from texture pixels and the camera, and
// hides and shows; its IQuadGeometry puts the result on screen.
public abstract class SpriteRoot : MonoBehaviour, ICameraDependent
{
    public delegate void ResizeListener(float width, float height, SpriteRoot sprite);

    // Objects whose name ends so keep the mesh their mesh filter held at wake-up.
    const string KeepMeshSuffix = "(keep mesh)";
    // The aspect the kit's layouts are drawn for.
    const float DesignAspect = 1.33f;

    protected IQuadGeometry geometry;
    IDrivenSprite prevDriven;
    IDrivenSprite nextDriven;
    public Camera viewCamera;
    // The positioner on the same object, or none; camera changes are passed on to it.
    protected ScreenPositioner screenPlacement;
    protected ResizeListener resizeListener;
    Mesh meshFromFilter;
    public bool keepAcrossLevels;
    // Batched sprites are drawn by a SpriteBatcher through a BatchedQuad slot instead of a mesh of their own.
    public SpriteBatcher batcher;
    SpriteBatcher savedBatcher;
    public bool batched;
    bool addedToBatcher;
    public int batchOrder;
    public QuadPlane plane = QuadPlane.XY;
    public QuadWinding winding = QuadWinding.Clockwise;
    public float width;
    public float height;
    public Vector2 edgeInsetPixels;
    public QuadAnchor anchorMode = QuadAnchor.FrameOffsets;
    public bool sizeFromPixels;
    public bool sizeFromUVs;
    public bool aspectCorrectWidth;
    bool aspectCorrected;
    Vector2 edgeInsetUV;
    Vector2 edgeSizeAdjustUV;
    protected SPRITE_FRAME currentFrame = new SPRITE_FRAME(0);
    protected Rect shownUV;
    Vector2 frameScale = new Vector2(0.5f, 0.5f);
    Vector2 frameTopLeft = new Vector2(-1, 1);
    Vector2 frameBottomRight = new Vector2(1, -1);
    Vector3 cornerTopLeft;
    Vector3 cornerBottomRight;
    Vector3 rawTopLeft;
    Vector3 rawBottomRight;
    Vector2 keepTopLeft = Vector2.one;
    Vector2 keepBottomRight = Vector2.one;
    bool cutOn;
    Rect3D clipArea;
    Rect localClipArea;
    float visibleLeft = 1, visibleRight = 1, visibleTop = 1, visibleBottom = 1;
    bool clipOn;
    bool nameMatched;
    [NonSerialized]
    public bool uvFromFrameDone;
    bool hasStarted;
    protected bool wasDestroyed;
    public Vector3 offset;
    public Color color = Color.white;
    // What the sprite's look multiplies its tint by as it is drawn (a control's disabled look): the
    // tint stays what its owner set.
    Color shade = Color.white;
    Vector2 cameraPixels;
    Vector2 sizePerUV;
    Vector2 textureSize;
    float worldPerPixel;
    public bool startHidden;
    protected bool hidden;
    public bool noClipping;

    // ICameraDependent and the camera operations.
    public void UseCamera() { UseCamera(viewCamera); }

    public Camera ViewCamera
    {
        get {
            return viewCamera;
        }
        set {
            viewCamera = value;
            UseCamera(value);
        }
    }

    // The driver's links, read and written only by the sprite animation driver.
    public IDrivenSprite PrevDriven
    {
        get {
            return prevDriven;
        }
        set {
            prevDriven = value;
        }
    }
    public IDrivenSprite NextDriven
    {
        get {
            return nextDriven;
        }
        set {
            nextDriven = value;
        }
    }

    public abstract void StartAnimAt(int index);
    public abstract int FindAnimIndex(string name);
    public abstract Vector2 NaturalPixelSize();

    public virtual bool ClipOn
    {
        get {
            return clipOn;
        }
        set {
            if (noClipping)
                return;
            if (value && !clipOn)
            {
                clipOn = true;
                FitSizeToFrame();
            }
            else if (!value && clipOn)
            {
                ClearClip();
            }
        }
    }

    public virtual Rect3D ClipArea
    {
        get {
            return clipArea;
        }
        set {
            if (noClipping)
                return;
            clipArea = value;
            localClipArea = Rect3D.Transformed(value, transform.worldToLocalMatrix).ToRect();
            clipOn = true;
            FitSizeToFrame();
            RefreshUVs();
        }
    }

    public virtual void SetHidden(bool value)
    {
        if (geometry != null)
            geometry.SetHidden(value);
        hidden = value;
    }

    public virtual void UseCamera(Camera c)
    {
        if (c == null || !hasStarted)
            return;
        var depthPlane = new Plane(c.transform.forward, c.transform.position);
        if (!Application.isPlaying)
        {
            cameraPixels = new Vector2(c.pixelWidth, c.pixelHeight);
            if (cameraPixels.x == 0)
                return;
        }
        viewCamera = c;
        cameraPixels = new Vector2(c.pixelWidth, c.pixelHeight);
        if (screenPlacement != null)
            screenPlacement.UseCamera(c);
        float d = depthPlane.GetDistanceToPoint(transform.position);
        worldPerPixel =
            Vector3.Distance(c.ScreenToWorldPoint(new Vector3(0, 1, d)), c.ScreenToWorldPoint(new Vector3(0, 0, d)));
        if (Application.isPlaying || !startHidden)
            FitSizeToFrame();
    }

    public virtual void SetTint(Color value)
    {
        color = value;
        if (geometry != null)
            geometry.PushColor(DrawnTint);
    }

    protected void SetShade(Color value)
    {
        if (shade == value)
            return;
        shade = value;
        if (geometry != null)
            geometry.PushColor(DrawnTint);
    }

    // The shown UVs from the frame, its inset, the cut and the clip; then into the geometry. Each
    // side is inset once: the far sides move back by the inset, not by twice it.
    public virtual void RefreshUVs()
    {
        frameScale = currentFrame.placeScale;
        frameTopLeft = currentFrame.placeTopLeft;
        frameBottomRight = currentFrame.placeBottomRight;
        Rect u = currentFrame.texRect;
        Vector2 i = edgeInsetUV;
        Vector2 far = edgeInsetUV + edgeSizeAdjustUV;
        if (cutOn)
        {
            float xMin = u.x + u.width + i.x - u.width * keepTopLeft.x * visibleLeft;
            float yMin = u.y + u.height + i.y - u.height * keepBottomRight.y * visibleBottom;
            float xMax = u.x + far.x + u.width * keepBottomRight.x * visibleRight;
            float yMax = u.y + far.y + u.height * keepTopLeft.y * visibleTop;
            shownUV = Rect.MinMaxRect(xMin, yMin, xMax, yMax);
        }
        else if (clipOn)
        {
            float rxMin = u.x + i.x, ryMin = u.y + i.y, rxMax = u.x + u.width + far.x, ryMax = u.y + u.height + far.y;
            float xMin = Mathf.Lerp(rxMax, rxMin, visibleLeft);
            float yMin = Mathf.Lerp(ryMax, ryMin, visibleBottom);
            float xMax = Mathf.Lerp(rxMin, rxMax, visibleRight);
            float yMax = Mathf.Lerp(ryMin, ryMax, visibleTop);
            shownUV = Rect.MinMaxRect(xMin, yMin, xMax, yMax);
        }
        if (geometry == null)
            return;
        Vector2[] uvs = geometry.UVs;
        uvs[0] = new Vector2(shownUV.xMin, shownUV.yMax);
        uvs[1] = new Vector2(shownUV.xMin, shownUV.yMin);
        uvs[2] = new Vector2(shownUV.xMax, shownUV.yMin);
        uvs[3] = new Vector2(shownUV.xMax, shownUV.yMax);
        geometry.PushUVs();
    }

    public virtual void ClearClip()
    {
        if (noClipping)
            return;
        visibleLeft = visibleRight = visibleTop = visibleBottom = 1;
        clipOn = false;
        shownUV = currentFrame.texRect;
        ApplyEdgeInset();
        FitSizeToFrame();
    }

    public virtual void Uncut()
    {
        keepTopLeft = keepBottomRight = Vector2.one;
        cutOn = false;
        shownUV = currentFrame.texRect;
        ApplyEdgeInset();
        FitSizeToFrame();
    }

    public virtual void CutBottom(float keep)
    {
        keepBottomRight.y = Mathf.Clamp01(keep);
        keepTopLeft.y = 1;
        ApplyCut();
    }

    public virtual void CutTop(float keep)
    {
        keepTopLeft.y = Mathf.Clamp01(keep);
        keepBottomRight.y = 1;
        ApplyCut();
    }

    public virtual void CutLeft(float keep)
    {
        keepTopLeft.x = Mathf.Clamp01(keep);
        keepBottomRight.x = 1;
        ApplyCut();
    }

    public virtual void CutRight(float keep)
    {
        keepBottomRight.x = Mathf.Clamp01(keep);
        keepTopLeft.x = 1;
        ApplyCut();
    }

    void ApplyCut()
    {
        if (keepTopLeft.x < 1 || keepTopLeft.y < 1 || keepBottomRight.x < 1 || keepBottomRight.y < 1)
        {
            cutOn = true;
            RefreshUVs();
            FitSizeToFrame();
        }
        else
        {
            Uncut();
        }
    }

    public virtual void Resize(float w, float h)
    {
        if (geometry == null)
            return;
        // The UI camera is asked for only when it is needed: finding it may search the scene.
        Camera uiCamera = null;
        if (aspectCorrectWidth && !aspectCorrected && Application.isPlaying)
            uiCamera = KitUIManagerLink.FirstUICamera;
        if (uiCamera != null)
        {
            width = uiCamera.aspect / DesignAspect * w;
            aspectCorrected = true;
        }
        else
        {
            width = w;
        }
        height = h;
        RecomputeSizePerUV();
        BuildVertices();
        if (resizeListener != null)
            resizeListener(width, height, this);
    }

    public virtual void Release() { OnDestroy(); }

    public virtual void OnDisable()
    {
        if (batched && batcher != null)
        {
            savedBatcher = batcher;
            batcher.WithdrawSprite(this);
        }
    }

    public virtual void OnEnable()
    {
        if (batched && batcher != null && hasStarted)
        {
            SPRITE_FRAME frame = currentFrame;
            batcher.EnrolSprite(this);
            currentFrame = frame;
            shownUV = currentFrame.texRect;
            ApplyEdgeInset();
        }
        else if (savedBatcher != null)
            savedBatcher.EnrolSprite(this);
    }

    public virtual void OnDestroy()
    {
        wasDestroyed = true;
        var quad = geometry as StandaloneQuad;
        if (quad != null && Application.isPlaying)
        {
            if (quad.Mesh != null)
                Object.Destroy(quad.Mesh);
            quad.Mesh = null;
        }
    }

    public virtual void ShowWholeFrame() { shownUV = currentFrame.texRect; }

    public virtual void CopyFrom(SpriteRoot s)
    {
        var ownQuad = geometry as StandaloneQuad;
        if (ownQuad != null)
        {
            if (s.geometry != null)
                ownQuad.SetMaterial(s.geometry.Material);
            else if (renderer != null && s.renderer != null)
                renderer.sharedMaterial = s.renderer.sharedMaterial;
        }
        if (s.viewCamera != null)
            UseCamera(s.viewCamera);
        if (viewCamera == null)
            viewCamera = Camera.main;
        if (geometry != null)
        {
            if (geometry.Texture != null)
            {
                TakeTextureSize(geometry.Texture);
            }
            else if (ownQuad != null && renderer != null)
            {
                ownQuad.SetMaterial(renderer.sharedMaterial);
                TakeTextureSize();
            }
        }
        plane = s.plane;
        winding = s.winding;
        offset = s.offset;
        anchorMode = s.anchorMode;
        edgeInsetPixels = s.edgeInsetPixels;
        sizeFromUVs = s.sizeFromUVs;
        sizeFromPixels = s.sizeFromPixels;
        noClipping = s.noClipping;
        shownUV = s.shownUV;
        frameScale = s.frameScale;
        frameTopLeft = s.frameTopLeft;
        frameBottomRight = s.frameBottomRight;
        width = s.width;
        height = s.height;
        SetTint(s.color);
    }

    public virtual void ResetLook()
    {
        SetTint(Color.white);
        offset = Vector3.zero;
    }

    public virtual void InitQuad()
    {
        screenPlacement = (ScreenPositioner)GetComponent(typeof(ScreenPositioner));
        if (screenPlacement != null)
            screenPlacement.UseCamera(viewCamera);
        if (geometry == null)
            return;
        var quad = geometry as StandaloneQuad;
        if (quad != null && keepAcrossLevels)
            quad.KeepMeshAcrossLevels();
        if (geometry.Texture != null)
            TakeTextureSize(geometry.Texture);
        geometry.Init();
    }

    public virtual void Start()
    {
        if (hasStarted)
            return;
        hasStarted = true;
        if (!batched)
        {
            if (Application.isPlaying && meshFromFilter != null && !nameMatched)
                Object.Destroy(meshFromFilter);
            meshFromFilter = null;
        }
        else if (geometry != null)
            InitQuad();
        if (keepAcrossLevels)
        {
            Object.DontDestroyOnLoad(gameObject);
            var quad = geometry as StandaloneQuad;
            if (quad != null)
                quad.KeepMeshAcrossLevels();
        }
        if (geometry == null && !batched)
            CreateStandaloneQuad();
        RecomputeSizePerUV();
        if (geometry != null && geometry.Texture != null)
            TakeTextureSize(geometry.Texture);
        if (viewCamera == null)
            viewCamera = Camera.main;
        UseCamera(viewCamera);
        if (clipOn)
            RefreshUVs();
        if (startHidden)
            SetHidden(true);
    }

    public virtual void Awake()
    {
        cameraPixels = Vector2.zero;
        nameMatched = gameObject.name.EndsWith(KeepMeshSuffix, StringComparison.Ordinal);
        if (batched)
        {
            if (batcher != null)
                batcher.EnrolSprite(this);
            else
                Debug.LogError("The batched sprite \"" + name + "\" has no batcher to draw it; it stays undrawn.");
            return;
        }
        var filter = (MeshFilter)GetComponent(typeof(MeshFilter));
        if (filter != null)
        {
            meshFromFilter = filter.sharedMesh;
            filter.sharedMesh = null;
        }
        CreateStandaloneQuad();
    }

    // Non-virtual operations.
    public QuadAnchor AnchorMode
    {
        get {
            return anchorMode;
        }
        set {
            SetAnchor(value);
        }
    }
    public bool HasStarted
    {
        get {
            return hasStarted;
        }
    }
    public bool Hidden
    {
        get {
            return hidden;
        }
    }
    public bool WasDestroyed
    {
        get {
            return wasDestroyed;
        }
    }
    public Color Tint
    {
        get {
            return color;
        }
    }
    public Color DrawnTint
    {
        get {
            return color * shade;
        }
    }
    public Rect ShownUV
    {
        get {
            return shownUV;
        }
    }
    public SPRITE_FRAME CurrentFrame
    {
        get {
            return currentFrame;
        }
    }
    public Vector2 TextureSize
    {
        get {
            return textureSize;
        }
    }
    public float WorldPerPixel
    {
        get {
            return worldPerPixel;
        }
    }

    public IQuadGeometry Geometry
    {
        get {
            return geometry;
        }
        set {
            geometry = value;
            if (geometry == null)
                return;
            if (geometry.Owner != this)
                geometry.Owner = this;
            var slot = geometry as BatchedQuad;
            if (batched && slot != null)
                batcher = slot.Batcher;
        }
    }

    public bool Batched
    {
        get {
            return batched;
        }
    }
    public bool AddedToBatcher
    {
        get {
            return addedToBatcher;
        }
        set {
            addedToBatcher = value;
        }
    }

    public void SetBatchOrder(int order)
    {
        var slot = geometry as BatchedQuad;
        if (!batched)
            return;
        batchOrder = order;
        if (slot != null)
            slot.batchOrder = order;
        if (batcher != null)
            batcher.SortByDrawOrder();
    }

    // Batched: the sprite's own renderer and filter go at once, and a batcher's slot draws it.
    // Standalone again: it leaves its batcher and gets a quad of its own.
    public void SetBatched(bool value)
    {
        if (value)
        {
            if (!batched)
            {
                if (geometry != null)
                    geometry.Owner = null;
                geometry = null;
                DestroyStandaloneQuad();
            }
            batched = true;
            return;
        }
        if (batched && batcher != null)
            batcher.WithdrawSprite(this);
        batcher = null;
        batched = false;
        if (!(geometry is StandaloneQuad))
            CreateStandaloneQuad();
    }

    void DestroyStandaloneQuad()
    {
        Component meshRenderer = renderer;
        if (meshRenderer != null)
            Object.DestroyImmediate(meshRenderer);
        var filter = (MeshFilter)GetComponent(typeof(MeshFilter));
        if (filter != null)
        {
            if (filter.sharedMesh != null && Application.isPlaying)
                Object.Destroy(filter.sharedMesh);
            Object.DestroyImmediate(filter);
        }
    }

    public void SetAnchor(QuadAnchor value)
    {
        anchorMode = value;
        Resize(width, height);
    }

    public void SetLocalOffset(Vector3 value)
    {
        offset = value;
        Resize(width, height);
    }

    public void ChoosePlane(QuadPlane value)
    {
        plane = value;
        Resize(width, height);
    }

    public void ChooseWinding(QuadWinding value)
    {
        winding = value;
        var quad = geometry as StandaloneQuad;
        if (quad != null)
            quad.SetTriangleOrder((int)value);
    }

    public void FitSizeToFrame()
    {
        if (shownUV.width == 0)
            shownUV.width = 1e-07f;
        if (shownUV.height == 0)
            shownUV.height = 1e-07f;
        Rect frame = currentFrame.texRect;
        if (sizeFromPixels)
        {
            width = worldPerPixel * frame.width * textureSize.x;
            height = worldPerPixel * frame.height * textureSize.y;
        }
        else if (sizeFromUVs && sizePerUV.x != 0 && sizePerUV.y != 0)
        {
            width = frame.width * sizePerUV.x;
            height = frame.height * sizePerUV.y;
        }
        Resize(width, height);
    }

    public void SetSizeInPixels(float pixelWidth, float pixelHeight)
    {
        Resize(pixelWidth * worldPerPixel, pixelHeight * worldPerPixel);
    }

    public Vector2 GetDrawnPixelSize()
    {
        return new Vector2(shownUV.width * textureSize.x, shownUV.height * textureSize.y);
    }

    public void ShowFrame(SPRITE_FRAME frame)
    {
        currentFrame = frame;
        shownUV = frame.texRect;
        ApplyEdgeInset();
        if (sizeFromUVs || sizeFromPixels)
            FitSizeToFrame();
    }

    public void ShowUVRect(Rect uvs)
    {
        currentFrame.texRect = shownUV = uvs;
        ApplyEdgeInset();
        if (!Application.isPlaying)
            RecomputeSizePerUV();
        if (sizeFromUVs || sizeFromPixels)
            FitSizeToFrame();
    }

    // A pixel rectangle of the texture, counted from its top-left corner, in whole pixels.
    public void ShowPixelRect(Rect pixels)
    {
        float left = (int)pixels.x, top = (int)pixels.y;
        float right = (int)(pixels.x + pixels.width), bottom = (int)(pixels.y + pixels.height);
        Vector2 p1 = PixelPointToUV(new Vector2(left, bottom));
        Vector2 p2 = PixelPointToUV(new Vector2(right, top));
        shownUV = new Rect(p1.x, p1.y, p2.x - p1.x, p2.y - p1.y);
        currentFrame.texRect = shownUV;
        ApplyEdgeInset();
        if (sizeFromUVs || sizeFromPixels)
            FitSizeToFrame();
    }

    // Shrinks the shown UVs by the inset on every side.
    public void SetEdgeInset(Vector2 pixels)
    {
        edgeInsetPixels = pixels;
        edgeInsetUV = PixelsToUVDistance(pixels);
        edgeSizeAdjustUV = -2 * edgeInsetUV;
        shownUV.x += edgeInsetUV.x;
        shownUV.y += edgeInsetUV.y;
        shownUV.width += edgeSizeAdjustUV.x;
        shownUV.height += edgeSizeAdjustUV.y;
        RefreshUVs();
    }

    public void ApplyEdgeInset() { SetEdgeInset(edgeInsetPixels); }

    // Keeps the world size per texel when the texture changes size.
    public void SetTextureSize(int w, int h)
    {
        Vector2 old = textureSize;
        textureSize = new Vector2(w, h);
        Rect frame = currentFrame.texRect;
        if (frame.width != 0 && frame.height != 0 && old.x != 0 && old.y != 0)
            sizePerUV = new Vector2(width / (frame.width * old.x) * w, height / (frame.height * old.y) * h);
    }

    public void TakeTextureSize(Texture texture) { SetTextureSize(texture.width, texture.height); }

    public void TakeTextureSize()
    {
        Material material = geometry != null ? geometry.Material : null;
        if (material != null && material.mainTexture != null)
            TakeTextureSize(material.mainTexture);
    }

    public void SetMaterial(Material material)
    {
        var quad = geometry as StandaloneQuad;
        if (renderer == null || quad == null)
            return;
        quad.SetMaterial(material);
        if (material != null && material.mainTexture != null)
            TakeTextureSize(material.mainTexture);
        UseCamera();
    }

    public void SetTexture(Texture texture)
    {
        if (renderer == null)
            return;
        renderer.material.mainTexture = texture;
        TakeTextureSize(texture);
        UseCamera();
    }

    public void ReapplyCamera() { UseCamera(viewCamera); }

    public Vector3[] CopyVertices()
    {
        var quad = geometry as StandaloneQuad;
        return quad != null ? quad.Mesh.vertices : geometry.Vertices;
    }

    public Vector3 TopLeftVertex
    {
        get {
            return geometry != null ? geometry.Vertices[0] : Vector3.zero;
        }
    }
    public Vector3 BottomRightVertex
    {
        get {
            return geometry != null ? geometry.Vertices[2] : Vector3.zero;
        }
    }

    public Vector3 RawTopLeft
    {
        get {
            if (!hasStarted)
                Start();
            return rawTopLeft;
        }
    }

    public Vector3 RawBottomRight
    {
        get {
            if (!hasStarted)
                Start();
            return rawBottomRight;
        }
    }

    public Vector3 GetQuadCenter()
    {
        if (geometry == null)
            return Vector3.zero;
        Vector3 a = geometry.Vertices[0], b = geometry.Vertices[2];
        Vector3 mid = (a + b) * 0.5f;
        switch (plane)
        {
        case QuadPlane.XZ: return new Vector3(mid.x, offset.y, mid.z);
        case QuadPlane.YZ: return new Vector3(offset.x, mid.y, mid.z);
        default: return new Vector3(mid.x, mid.y, offset.z);
        }
    }

    public Vector2 PixelsToUVDistance(Vector2 pixels)
    {
        if (textureSize.x == 0 || textureSize.y == 0)
            return Vector2.zero;
        return new Vector2(pixels.x / textureSize.x, pixels.y / textureSize.y);
    }

    public Vector2 PixelsToUVDistance(int x, int y) { return PixelsToUVDistance(new Vector2(x, y)); }

    // A pixel position counted from the texture's top-left corner.
    public Vector2 PixelPointToUV(Vector2 pixel)
    {
        if (textureSize.x == 0 || textureSize.y == 0)
            return Vector2.zero;
        return new Vector2(pixel.x / (textureSize.x - 1), 1 - pixel.y / (textureSize.y - 1));
    }

    public Vector2 PixelPointToUV(int x, int y) { return PixelPointToUV(new Vector2(x, y)); }

    protected void CreateStandaloneQuad() { new StandaloneQuad().Owner = this; }

    void RecomputeSizePerUV()
    {
        Rect frame = currentFrame.texRect;
        sizePerUV = frame.width == 0 || frame.height == 0 ? Vector2.zero
                                                          : new Vector2(width / frame.width, height / frame.height);
    }

    void ComputeCorners()
    {
        float W = width, H = height;
        Vector3 tl, br;
        switch (anchorMode)
        {
        case QuadAnchor.TopLeft:
            tl = new Vector3(0, 0);
            br = new Vector3(W, -H);
            break;
        case QuadAnchor.TopCenter:
            tl = new Vector3(-W / 2, 0);
            br = new Vector3(W / 2, -H);
            break;
        case QuadAnchor.TopRight:
            tl = new Vector3(-W, 0);
            br = new Vector3(0, -H);
            break;
        case QuadAnchor.MiddleLeft:
            tl = new Vector3(0, H / 2);
            br = new Vector3(W, -H / 2);
            break;
        case QuadAnchor.MiddleCenter:
            tl = new Vector3(-W / 2, H / 2);
            br = new Vector3(W / 2, -H / 2);
            break;
        case QuadAnchor.MiddleRight:
            tl = new Vector3(-W, H / 2);
            br = new Vector3(0, -H / 2);
            break;
        case QuadAnchor.BottomLeft:
            tl = new Vector3(0, H);
            br = new Vector3(W, 0);
            break;
        case QuadAnchor.BottomCenter:
            tl = new Vector3(-W / 2, H);
            br = new Vector3(W / 2, 0);
            break;
        case QuadAnchor.BottomRight:
            tl = new Vector3(-W, H);
            br = new Vector3(0, 0);
            break;
        case QuadAnchor.FrameOffsets:
            tl = new Vector3(W * frameScale.x * frameTopLeft.x, H * frameScale.y * frameTopLeft.y);
            br = new Vector3(W * frameScale.x * frameBottomRight.x, H * frameScale.y * frameBottomRight.y);
            break;
        default:
            tl = cornerTopLeft;
            br = cornerBottomRight;
            break;
        }
        rawTopLeft = tl + offset;
        rawBottomRight = br + offset;
        if (cutOn)
        {
            tl.x = br.x - (br.x - tl.x) * keepTopLeft.x;
            tl.y = br.y - (br.y - tl.y) * keepTopLeft.y;
            br.x = tl.x - (tl.x - br.x) * keepBottomRight.x;
            br.y = tl.y - (tl.y - br.y) * keepBottomRight.y;
        }
        if (clipOn && br.x - tl.x != 0 && tl.y - br.y != 0)
            ClipCorners(ref tl, ref br);
        if (winding == QuadWinding.CounterClockwise)
        {
            tl.x = -tl.x;
            br.x = -br.x;
        }
        cornerTopLeft = tl;
        cornerBottomRight = br;
    }

    void ClipCorners(ref Vector3 tl, ref Vector3 br)
    {
        Vector3 tl0 = tl, br0 = br;
        var c =
            new Rect(localClipArea.x - offset.x, localClipArea.y - offset.y, localClipArea.width, localClipArea.height);
        float spanX = br0.x - tl0.x, spanY = tl0.y - br0.y;
        visibleLeft = visibleRight = visibleTop = visibleBottom = 1;
        if (tl.x < c.x)
        {
            visibleLeft = 1 - (c.x - tl0.x) / spanX;
            tl.x = Mathf.Clamp(c.x, tl0.x, br0.x);
            if (visibleLeft <= 0)
                tl.x = br.x = c.x;
        }
        if (c.xMax < br.x)
        {
            visibleRight = (c.xMax - tl0.x) / spanX;
            br.x = Mathf.Clamp(c.xMax, tl0.x, br0.x);
            if (visibleRight <= 0)
                tl.x = br.x = c.xMax;
        }
        if (c.yMax < tl.y)
        {
            visibleTop = (c.yMax - br0.y) / spanY;
            tl.y = Mathf.Clamp(c.yMax, br0.y, tl0.y);
            if (visibleTop <= 0)
                tl.y = br.y = c.yMax;
        }
        if (c.y > br.y)
        {
            visibleBottom = 1 - (c.y - br0.y) / spanY;
            br.y = Mathf.Clamp(c.y, br0.y, tl0.y);
            if (visibleBottom <= 0)
                tl.y = br.y = c.y;
        }
    }

    void BuildVertices()
    {
        ComputeCorners();
        Vector3 o = offset, tl = cornerTopLeft, br = cornerBottomRight;
        Vector3[] v = geometry.Vertices;
        switch (plane)
        {
        case QuadPlane.XY:
            v[0] = new Vector3(o.x + tl.x, o.y + tl.y, o.z);
            v[1] = new Vector3(o.x + tl.x, o.y + br.y, o.z);
            v[2] = new Vector3(o.x + br.x, o.y + br.y, o.z);
            v[3] = new Vector3(o.x + br.x, o.y + tl.y, o.z);
            break;
        case QuadPlane.XZ:
            v[0] = new Vector3(o.x + tl.x, o.y, o.z + tl.y);
            v[1] = new Vector3(o.x + tl.x, o.y, o.z + br.y);
            v[2] = new Vector3(o.x + br.x, o.y, o.z + br.y);
            v[3] = new Vector3(o.x + br.x, o.y, o.z + tl.y);
            break;
        case QuadPlane.YZ:
            v[0] = new Vector3(o.x, o.y + tl.y, o.z + tl.x);
            v[1] = new Vector3(o.x, o.y + br.y, o.z + tl.x);
            v[2] = new Vector3(o.x, o.y + br.y, o.z + br.x);
            v[3] = new Vector3(o.x, o.y + tl.y, o.z + br.x);
            break;
        default: return;
        }
        geometry.PushVertices();
    }
}
