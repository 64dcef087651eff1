using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VarurIzorov;

// The text's mesh: one quad per display character placed by the font's metrics, the anchor and the
// line alignment, cut to the clip rectangle, with the block's extents kept for the owner. The arrays
// only grow; quads past the text, line feeds and characters without a glyph collapse to the origin.
// A text drawn by a mesh of its own builds its quads in the arrays its capacity shares with other
// texts, which the mesh copies at once; a batched text keeps its own, which the batcher reads again
// whenever the text pushes them. A text's batcher is chosen before it first builds.
public partial class SpriteText
{
    public void UpdateMesh()
    {
        if (mesh == null)
            CreateMesh();
        if (font == null)
            return;
        bool resized = false;
        if (displayString.Length == 0)
        {
            ClearMesh();
        }
        else
        {
            if (displayString.Length > capacity)
            {
                AllocateMeshArrays();
                resized = true;
            }
            if (clipped)
                localClipRect = Rect3D.Transformed(clippingRect, transform.worldToLocalMatrix).ToRect();
            if (layoutPending)
                lines = displayString.IndexOf('\n') >= 0 ? displayString.Split(s_newlineSeparator) : null;
            if (lines == null || lines.Length == 1)
                LayoutSingleLine();
            else
                LayoutLines(lines);
            unclippedTopLeft = topLeft;
            unclippedBottomRight = bottomRight;
            if (clipped)
            {
                topLeft.x = Mathf.Max(localClipRect.xMin, topLeft.x);
                topLeft.y = Mathf.Min(localClipRect.yMax, topLeft.y);
                bottomRight.x = Mathf.Min(localClipRect.xMax, bottomRight.x);
                bottomRight.y = Mathf.Max(localClipRect.yMin, bottomRight.y);
            }
        }
        layoutPending = false;
        previousDisplayString = displayString;
        if (batcher != null)
        {
            PushToBatcher();
        }
        else if (mesh != null)
        {
            // A mesh not yet filled has nothing to clear.
            if (resized && trianglesUploaded)
                mesh.Clear();
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.colors = meshColors;
            // The index list and the normals depend only on the capacity: the same arrays keep the
            // mesh's own. A new vertex count has the bounds computed with the vertices and the triangles.
            if (resized || !trianglesUploaded)
            {
                CapacityArrays shared = builtIn ?? ArraysFor(capacity);
                mesh.triangles = shared.triangles;
                mesh.normals = shared.normals;
                trianglesUploaded = true;
            }
            if (!resized)
                mesh.RecalculateBounds();
        }
        var owner = parentControl as ISpriteTextOwner;
        if (owner != null)
            owner.OnTextRebuilt(this);
    }

    bool trianglesUploaded;

    // The quads go to the text's slots of the batcher, collapsed while the text is hidden.
    void PushToBatcher()
    {
        if (vertices == null)
            return;
        if (batchSlots == null)
            batchSlots = new List<BatchedQuad>();
        if (!batcher.EnrolText(this, batchSlots, capacity))
            return;
        for (int i = 0; i < capacity; ++i)
            if (hidden)
                batchSlots[i].CollapseQuad();
            else
                batchSlots[i].PushQuad(vertices, uvs, meshColors, 4 * i);
    }

    // The batcher's texture is the page the font's UVs address only when their sizes agree.
    void WarnOfAnotherPage()
    {
        if (font != null && (texture.width != font.TextureWidth || texture.height != font.TextureHeight))
            Debug.LogWarning("Text \"" + name + "\" draws through the batcher \"" + batcher.name +
                             "\", whose texture is not its font's page");
    }

    void AllocateMeshArrays()
    {
        capacity = displayString.Length;
        builtIn = batcher == null && mesh != null ? ArraysFor(capacity) : null;
        if (builtIn != null)
        {
            vertices = builtIn.vertices;
            uvs = builtIn.uvs;
            meshColors = builtIn.colors;
            return;
        }
        vertices = new Vector3[4 * capacity];
        uvs = new Vector2[4 * capacity];
        meshColors = new Color[4 * capacity];
    }

    // The capacity's arrays the text builds in, or none when it keeps its own.
    CapacityArrays builtIn;

    // The vertices as last built: a text that built in shared arrays reads them back from its mesh.
    Vector3[] BuiltVertices
    {
        get {
            return builtIn != null && mesh != null ? mesh.vertices : vertices;
        }
    }

    // What depends only on the capacity, of which the mesh keeps copies: the index list, and the
    // normals, all facing the front, as every quad lies in the text's plane (normals computed from
    // the quads would stay zero where a space stood when the arrays grew, and a letter there would
    // be unlit); and the arrays the quads are built in just before the mesh copies them. Texts of
    // one capacity share them, made the first time a text needs them; longer texts are few, and
    // theirs are not kept.
    sealed class CapacityArrays
    {
        public readonly int[] triangles;
        public readonly Vector3[] normals;
        public readonly Vector3[] vertices;
        public readonly Vector2[] uvs;
        public readonly Color[] colors;

        public CapacityArrays(int quads)
        {
            triangles = new int[6 * quads];
            normals = new Vector3[4 * quads];
            vertices = new Vector3[4 * quads];
            uvs = new Vector2[4 * quads];
            colors = new Color[4 * quads];
            Vector3 front = Vector3.back;
            for (int i = 0; i < quads; ++i)
            {
                int v = 4 * i, t = 6 * i;
                triangles[t] = v;
                triangles[t + 1] = v + 3;
                triangles[t + 2] = v + 1;
                triangles[t + 3] = v + 3;
                triangles[t + 4] = v + 2;
                triangles[t + 5] = v + 1;
                normals[v] = normals[v + 1] = normals[v + 2] = normals[v + 3] = front;
            }
        }
    }

    const int SharedCapacities = 256;
    static readonly CapacityArrays[] s_sharedArrays = new CapacityArrays[SharedCapacities];

    static CapacityArrays ArraysFor(int quads)
    {
        if (quads >= SharedCapacities)
            return new CapacityArrays(quads);
        return s_sharedArrays[quads] ?? (s_sharedArrays[quads] = new CapacityArrays(quads));
    }

    float BlockHeight(int lineCount)
    {
        return characterSize * lineCount + (lineSpan - characterSize) * (lineCount - 1);
    }

    // A line starting at the anchor needs no width before it is built: it measures itself as it goes.
    void LayoutSingleLine()
    {
        float h = font.FontSize * worldUnitsPerTexel;
        bool widthFirst = OriginNeedsWidth(anchor);
        float w = widthFirst ? Scaled(font.MeasureString(displayString)) : 0;
        topLeft = GetBlockOrigin(h, w);
        float texels = BuildLine(topLeft, displayString, 0);
        if (!widthFirst)
            w = Scaled(texels);
        totalWidth = w;
        bottomRight = new Vector3(topLeft.x + w, topLeft.y - h, 0);
        CollapseFrom(displayString.Length);
    }

    static bool OriginNeedsWidth(AnchorPosition anchor)
    {
        switch (anchor)
        {
        case AnchorPosition.UpperCenter:
        case AnchorPosition.UpperRight:
        case AnchorPosition.MiddleCenter:
        case AnchorPosition.MiddleRight:
        case AnchorPosition.LowerCenter:
        case AnchorPosition.LowerRight: return true;
        default: return false;
        }
    }

    // The block's top-left corner for the anchor.
    Vector3 GetBlockOrigin(float h, float w)
    {
        switch (anchor)
        {
        case AnchorPosition.UpperLeft: return new Vector3(0, 0, offsetZ);
        case AnchorPosition.UpperCenter: return new Vector3(-w / 2, 0, offsetZ);
        case AnchorPosition.UpperRight: return new Vector3(-w, 0, offsetZ);
        case AnchorPosition.MiddleLeft: return new Vector3(0, h / 2, offsetZ);
        case AnchorPosition.MiddleCenter: return new Vector3(-w / 2, h / 2, offsetZ);
        case AnchorPosition.MiddleRight: return new Vector3(-w, h / 2, offsetZ);
        case AnchorPosition.LowerLeft: return new Vector3(0, h, offsetZ);
        case AnchorPosition.LowerCenter: return new Vector3(-w / 2, h, offsetZ);
        case AnchorPosition.LowerRight: return new Vector3(-w, h, offsetZ);
        default: return new Vector3(0, 0, offsetZ);
        }
    }

    void LayoutLines(string[] lineTexts)
    {
        var widths = new float[lineTexts.Length];
        totalWidth = 0;
        for (int k = 0; k < lineTexts.Length; ++k)
        {
            widths[k] = Scaled(font.MeasureString(lineTexts[k]));
            totalWidth = Mathf.Max(totalWidth, widths[k]);
        }
        float h = BlockHeight(lineTexts.Length), w = totalWidth;
        Vector3 pen;
        if (anchor >= AnchorPosition.UpperLeft && anchor <= AnchorPosition.LowerRight)
        {
            pen = topLeft = GetBlockOrigin(h, w);
            bottomRight = new Vector3(topLeft.x + w, topLeft.y - h, offsetZ);
        }
        else
        {
            pen = Vector3.zero;
        }
        int charIndex = 0;
        if (alignment >= LineAlignment.Left && alignment <= LineAlignment.Right)
        {
            for (int k = 0; k < lineTexts.Length; ++k)
            {
                float shift = alignment == LineAlignment.Left     ? 0
                              : alignment == LineAlignment.Center ? (w - widths[k]) / 2
                                                                  : w - widths[k];
                BuildLine(pen + new Vector3(shift, 0, 0), lineTexts[k], charIndex);
                charIndex += lineTexts[k].Length + 1;
                CollapseQuad(charIndex - 1);
                pen.y -= lineSpan;
            }
        }
        CollapseFrom(charIndex);
    }

    // The steps are Scaled's, written out, with the text's sizes read once: the runtime makes a call
    // of each step, two a glyph. Gives the line's width in texels, summed as the font's measure sums it.
    float BuildLine(Vector3 start, string line, int firstIndex)
    {
        float penX = start.x, width = 0, texel = worldUnitsPerTexel, spacing = characterSpacing;
        GlyphInfo previous = null;
        for (int i = 0; i < line.Length; ++i)
        {
            if (i > 0 && previous != null)
            {
                float advance = previous.advance * texel * spacing;
                penX += advance;
            }
            GlyphInfo glyph = font.GetGlyph(line[i]);
            if (glyph == null)
            {
                CollapseQuad(firstIndex + i);
                previous = null;
                continue;
            }
            if (i > 0)
            {
                float pair = glyph.GetKerning(line[i - 1]);
                float kerning = pair * texel * spacing;
                penX += kerning;
                width += glyph.advance + pair;
            }
            else
            {
                width = glyph.advance;
            }
            BuildQuad(4 * (firstIndex + i), firstIndex + i, penX + glyph.offsetX * texel,
                      start.y + glyph.offsetY * texel, start.z, glyph);
            previous = glyph;
        }
        return width;
    }

    // The corners are written in place, each from the glyph's own edges: a corner built in a local
    // vector and copied in costs the runtime a copy through its stack, a rectangle's derived edge a
    // call into the engine's assembly. Inlined into the line's loop, as its one caller.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    void BuildQuad(int a, int i, float left, float top, float z, GlyphInfo glyph)
    {
        float right = left + glyph.uvWidth * uvToWorldX, bottom = top - glyph.uvHeight * uvToWorldY;
        Vector3[] corners = vertices;
        ref Vector3 topLeftCorner = ref corners[a];
        topLeftCorner.x = left;
        topLeftCorner.y = top;
        topLeftCorner.z = z;
        ref Vector3 bottomLeftCorner = ref corners[a + 1];
        bottomLeftCorner.x = left;
        bottomLeftCorner.y = bottom;
        bottomLeftCorner.z = z;
        ref Vector3 bottomRightCorner = ref corners[a + 2];
        bottomRightCorner.x = right;
        bottomRightCorner.y = bottom;
        bottomRightCorner.z = z;
        ref Vector3 topRightCorner = ref corners[a + 3];
        topRightCorner.x = right;
        topRightCorner.y = top;
        topRightCorner.z = z;
        Vector2[] coordinates = uvs;
        coordinates[a] = glyph.uvTopLeft;
        coordinates[a + 1] = glyph.uvBottomLeft;
        coordinates[a + 2] = glyph.uvBottomRight;
        coordinates[a + 3] = glyph.uvTopRight;
        Color c = colorsTagged ? charColors[i] : plainColor;
        Color[] tints = meshColors;
        tints[a] = tints[a + 1] = tints[a + 2] = tints[a + 3] = c;
        if (clipped)
            ClipQuad(a);
    }

    // A quad outside the rectangle collapses to no width or height; one across an edge is cut there
    // with its texture cut in the same proportion.
    void ClipQuad(int a)
    {
        float left = localClipRect.xMin, right = localClipRect.xMax, bottom = localClipRect.yMin,
              top = localClipRect.yMax;
        if (vertices[a].x < left)
        {
            if (vertices[a + 2].x < left)
            {
                vertices[a].x = vertices[a + 1].x = vertices[a + 2].x;
                return;
            }
            float t = (left - vertices[a].x) / (vertices[a + 2].x - vertices[a].x);
            vertices[a].x = vertices[a + 1].x = left;
            uvs[a].x = uvs[a + 1].x = Mathf.Lerp(uvs[a].x, uvs[a + 2].x, t);
        }
        else if (right < vertices[a + 2].x)
        {
            if (right < vertices[a].x)
            {
                vertices[a + 2].x = vertices[a + 3].x = vertices[a].x;
                return;
            }
            float t = (right - vertices[a].x) / (vertices[a + 2].x - vertices[a].x);
            vertices[a + 2].x = vertices[a + 3].x = right;
            uvs[a + 2].x = uvs[a + 3].x = Mathf.Lerp(uvs[a].x, uvs[a + 2].x, t);
        }
        if (top < vertices[a].y)
        {
            if (top < vertices[a + 2].y)
            {
                vertices[a].y = vertices[a + 3].y = vertices[a + 2].y;
                return;
            }
            float t = (vertices[a].y - top) / (vertices[a].y - vertices[a + 1].y);
            vertices[a].y = vertices[a + 3].y = top;
            uvs[a].y = uvs[a + 3].y = Mathf.Lerp(uvs[a].y, uvs[a + 1].y, t);
        }
        else if (vertices[a + 2].y < bottom)
        {
            if (vertices[a].y < bottom)
            {
                vertices[a + 1].y = vertices[a + 2].y = vertices[a].y;
                return;
            }
            float t = (vertices[a].y - bottom) / (vertices[a].y - vertices[a + 1].y);
            vertices[a + 1].y = vertices[a + 2].y = bottom;
            uvs[a + 1].y = uvs[a + 2].y = Mathf.Lerp(uvs[a].y, uvs[a + 1].y, t);
        }
    }

    void CollapseQuad(int i)
    {
        if (4 * i >= vertices.Length)
            return;
        vertices[4 * i] = vertices[4 * i + 1] = vertices[4 * i + 2] = vertices[4 * i + 3] = Vector3.zero;
    }

    void CollapseFrom(int first)
    {
        for (int i = first; i < capacity; ++i)
            CollapseQuad(i);
    }

    void ClearMesh()
    {
        if (vertices == null)
        {
            AllocateMeshArrays();
        }
        for (int i = 0; i < vertices.Length; ++i)
            vertices[i] = Vector3.zero;
        for (int i = 0; i < meshColors.Length; ++i)
            meshColors[i] = color;
        topLeft = bottomRight = unclippedTopLeft = unclippedBottomRight = Vector3.zero;
    }

    public Rect3D ClippingRect
    {
        get {
            return clippingRect;
        }
        set {
            if (ignoreClipping)
                return;
            clippingRect = value;
            clipped = true;
            UpdateMesh();
        }
    }

    public bool Clipped
    {
        get {
            return clipped;
        }
        set {
            if (ignoreClipping)
                return;
            if (value && !clipped)
            {
                clipped = true;
                UpdateMesh();
            }
            else if (!value && clipped)
            {
                Unclip();
            }
        }
    }

    public void Unclip()
    {
        if (ignoreClipping)
            return;
        clipped = false;
        UpdateMesh();
    }

    // A kit animation moved the text or an object above it: its clipping rectangle stays where it is
    // in the world, so the text is cut again where it now stands.
    public void OnKitPositionChanged()
    {
        if (clipped)
            UpdateMesh();
    }

    public Vector3 TopLeft
    {
        get {
            return topLeft;
        }
    }
    public Vector3 BottomRight
    {
        get {
            return bottomRight;
        }
    }

    public Vector3 UnclippedTopLeft
    {
        get {
            if (!started)
                Start();
            return unclippedTopLeft;
        }
    }

    public Vector3 UnclippedBottomRight
    {
        get {
            if (!started)
                Start();
            return unclippedBottomRight;
        }
    }

    public Vector3 Center
    {
        get {
            return new Vector3((topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2, offsetZ);
        }
    }

    public float TotalWidth
    {
        get {
            return totalWidth;
        }
    }
    public Vector3[] Vertices
    {
        get {
            if (batcher != null)
                return vertices != null ? (Vector3[])vertices.Clone() : null;
            return mesh != null ? mesh.vertices : null;
        }
    }
}
