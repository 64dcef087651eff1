using VarurIzorov;

// How large one font texel and one screen pixel are in the world, the font and material in use,
// and the camera the text is measured against. Whenever the size, the texture or the camera
// changes, the texel size comes first, the line span next, then the mesh.
public partial class SpriteText
{
    // ICameraDependent: the text's own camera operations under the kit's interface.
    void ICameraDependent.UseCamera() { UpdateCamera(); }

    void ICameraDependent.UseCamera(Camera camera) { SetCamera(camera); }

    Camera ICameraDependent.ViewCamera
    {
        get {
            return RenderCamera;
        }
        set {
            RenderCamera = value;
        }
    }

    // A positioner on the object makes itself known as it wakes and as it starts.
    public void UsePositioner(ScreenPositioner positioner) { screenPlacement = positioner; }

    public Camera RenderCamera
    {
        get {
            return renderCamera;
        }
        set {
            renderCamera = value;
            SetCamera(value);
        }
    }

    public virtual void UpdateCamera() { SetCamera(renderCamera); }

    public void ReapplyCamera() { SetCamera(renderCamera); }

    public virtual void SetCamera(Camera camera)
    {
        if (MeasureCamera(camera))
            UpdateMesh();
    }

    // The sizes the camera gives, the mesh left to the caller; false when there is nothing to measure.
    bool MeasureCamera(Camera camera)
    {
        if (camera == null || !started)
            return false;
        renderCamera = camera;
        if (screenPlacement != null)
            screenPlacement.UseCamera(camera);
        screenMeasured = false;
        if (pixelPerfect || maxWidthInPixels)
            MeasureScreen();
        return ApplyScale();
    }

    // A text sized in world units needs no screen pixel; it is measured when first asked for.
    bool screenMeasured;

    void MeasureScreen()
    {
        MeasureScreenPixel();
        MeasureScale();
        screenMeasured = true;
    }

    void MeasureScreenOnDemand()
    {
        if (!screenMeasured && started && renderCamera != null)
            MeasureScreen();
    }

    float LocalUnitsPerScreenPixelX
    {
        get {
            MeasureScreenOnDemand();
            return localUnitsPerScreenPixelX;
        }
    }

    // Shown under a parent scaled since it was measured (a screen fitted to a stage's camera), a
    // pixel-perfect text would shrink or grow with it.
    void RemeasureScale()
    {
        if (started && renderCamera != null && (pixelPerfect || maxWidthInPixels) && SettledScale() != measuredScale)
            SetCamera(renderCamera);
    }

    // The scale of the text and its parents once their scale animations end: a popup growing in
    // keeps its texts in step with it, at their pixel size when it is grown.
    Vector3 SettledScale()
    {
        Vector3 scale = Vector3.one;
        for (Transform t = transform; t != null; t = t.parent)
            scale = Vector3.Scale(scale, KitAnimationPump.SettledScale(t));
        return scale;
    }

    // The mesh is in the text's own units: a screen pixel there is the world's divided by the
    // scale of the text and its parents.
    void MeasureScale()
    {
        measuredScale = SettledScale();
        localUnitsPerScreenPixelX = worldUnitsPerScreenPixel / UsableScale(measuredScale.x);
        localUnitsPerScreenPixelY = worldUnitsPerScreenPixel / UsableScale(measuredScale.y);
    }

    // A flattened axis draws nothing whatever the size; its own units are taken as the world's.
    static float UsableScale(float scale)
    {
        scale = Mathf.Abs(scale);
        return scale > 1e-6f ? scale : 1;
    }

    void MeasureScreenPixel()
    {
        Transform view = renderCamera.transform;
        var depthPlane = new Plane(view.forward, view.position);
        float d = depthPlane.GetDistanceToPoint(transform.position);
        worldUnitsPerScreenPixel = Vector3.Distance(renderCamera.ScreenToWorldPoint(new Vector3(0, 1, d)),
                                                    renderCamera.ScreenToWorldPoint(new Vector3(0, 0, d)));
    }

    public void SetFont(TextAsset asset, Material material)
    {
        fontAsset = asset;
        SetFont(FontStore.GetFont(asset), material);
    }

    public void SetFont(GlyphFont newFont, Material material)
    {
        if (newFont != null)
            fontAsset = newFont.SourceAsset;
        font = newFont;
        if (batcher != null)
        {
            texture = batcher.Texture;
            if (texture != null)
                WarnOfAnotherPage();
        }
        else
        {
            if (meshRenderer != null)
                meshRenderer.sharedMaterial = material;
            texture = material != null ? material.GetTexture(MainTextureProperty) : null;
        }
        SetTexture(texture);
        RecomputeLineSpan();
        RecomputeScale();
        Refresh();
    }

    public void SetTexture(Texture t)
    {
        if (t != null)
            SetTextureSize(t.width, t.height);
    }

    public void SetTextureSize(int width, int height)
    {
        if (font == null)
            return;
        textureSize = new Vector2(width, height);
        worldUnitsPerTexel = characterSize / font.FontSize;
        uvToWorldX = worldUnitsPerTexel * width;
        uvToWorldY = worldUnitsPerTexel * height;
    }

    public void SetCharacterSize(float size)
    {
        if (font == null)
            return;
        pixelPerfect = false;
        characterSize = size;
        SetTexture(texture);
        RecomputeLineSpan();
        Refresh();
    }

    public void SetLineSpacing(float spacing)
    {
        lineSpacing = spacing;
        RecomputeLineSpan();
        Refresh();
    }

    public void RecomputeScale()
    {
        if (ApplyScale())
            UpdateMesh();
    }

    bool ApplyScale()
    {
        if (font == null)
            return false;
        if (pixelPerfect)
        {
            MeasureScreenOnDemand();
            characterSize = font.FontSize * localUnitsPerScreenPixelY;
            worldUnitsPerTexel = localUnitsPerScreenPixelY;
            uvToWorldX = localUnitsPerScreenPixelX * textureSize.x;
            uvToWorldY = localUnitsPerScreenPixelY * textureSize.y;
        }
        RecomputeLineSpan();
        return true;
    }

    void RecomputeLineSpan()
    {
        if (font != null)
            lineSpan = lineSpacing * font.LineHeight * worldUnitsPerTexel;
    }

    public float CharacterSize
    {
        get {
            return characterSize;
        }
    }
    public float LineSpan
    {
        get {
            return lineSpan;
        }
    }
    public float WorldUnitsPerTexel
    {
        get {
            return worldUnitsPerTexel;
        }
    }
    public float WorldUnitsPerScreenPixel
    {
        get {
            MeasureScreenOnDemand();
            return worldUnitsPerScreenPixel;
        }
    }
    public float BaseHeight
    {
        get {
            return font != null ? font.Baseline * worldUnitsPerTexel : 0;
        }
    }

    public float GetWorldWidth(string s)
    {
        return font != null ? font.MeasureString(s) * worldUnitsPerTexel * characterSpacing : 0;
    }

    public float GetScreenWidth()
    {
        if (renderCamera == null)
            return 0;
        MeasureScreenPixel();
        return totalWidth * Mathf.Abs(transform.lossyScale.x) / worldUnitsPerScreenPixel;
    }

    public float GetScreenWidth(string s)
    {
        if (font == null || renderCamera == null)
            return 0;
        MeasureScreenPixel();
        return GetWorldWidth(s) * Mathf.Abs(transform.lossyScale.x) / worldUnitsPerScreenPixel;
    }

    public Vector2 PixelSpaceToUVSpace(float x, float y)
    {
        if (textureSize.x == 0 || textureSize.y == 0)
            return Vector2.zero;
        return new Vector2(x / textureSize.x, y / textureSize.y);
    }

    public Vector2 PixelSpaceToUVSpace(int x, int y) { return PixelSpaceToUVSpace((float)x, (float)y); }

    public Vector2 PixelCoordToUVCoord(float x, float y)
    {
        if (textureSize.x == 0 || textureSize.y == 0)
            return Vector2.zero;
        return new Vector2(x / (textureSize.x - 1), 1 - y / (textureSize.y - 1));
    }

    public Vector2 PixelCoordToUVCoord(int x, int y) { return PixelCoordToUVCoord((float)x, (float)y); }
}
