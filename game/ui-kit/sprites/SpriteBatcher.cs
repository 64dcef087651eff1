using System;
using System.Collections.Generic;
using VarurIzorov;

// Draws many sprites as one skinned mesh: each sprite owns a slot of four vertices, UVs and colours
// in the shared arrays, and the bone of a used slot is the sprite's own transform, so a moving sprite
// costs no vertex writes. The triangle list is sorted by each slot's batch order; whatever the slots
// flagged is uploaded once at the end of the frame. Batched sprites get no second UV set. A batched
// text takes a slot per character, so sprites and labels on one texture draw in one call.
public class SpriteBatcher : MonoBehaviour
{
    class BatchOrderComparer : IComparer<BatchedQuad>
    {
        public int Compare(BatchedQuad a, BatchedQuad b)
        {
            return a.batchOrder > b.batchOrder ? 1 : a.batchOrder < b.batchOrder ? -1 : 0;
        }
    }

    readonly KitLinkedList<BatchedQuad> freeSlots = new KitLinkedList<BatchedQuad>();
    BatchedQuad[] slots;
    readonly KitLinkedList<BatchedQuad> usedSlots = new KitLinkedList<BatchedQuad>();
    readonly List<BatchedQuad> drawOrder = new List<BatchedQuad>();
    readonly BatchOrderComparer orderComparer = new BatchOrderComparer();
    List<SpriteRoot> pendingSprites;
    SkinnedMeshRenderer skinnedRenderer;
    Mesh mesh;
    Texture texture;
    Transform[] bones;
    BoneWeight[] boneWeights;
    Matrix4x4[] bindPoses;
    Vector3[] vertices;
    int[] triangles;
    Vector2[] uvs;
    // Bytes, as the mesh keeps them: an upload is a copy, with no conversion of every colour.
    Color32[] colors;
    public QuadWinding winding = QuadWinding.Clockwise;
    public int growBy = 10;
    public bool autoBounds = true;
    public bool keepAcrossLevels;
    bool initialised;
    bool verticesChanged;
    bool uvsChanged;
    bool colorsChanged;
    bool trianglesChanged;
    bool boundsChanged;
    float boundsInterval;
    readonly int[] movedGroup = new int[6];
    const string BoundsUpdate = "UpdateBounds";

    // Sixteen-bit indices address 65,536 vertices, four per slot.
    public const int MaxSlots = 16383;

    public bool IsInitialised
    {
        get {
            return initialised;
        }
    }
    public int SlotCount
    {
        get {
            return slots != null ? slots.Length : 0;
        }
    }
    public int[] Triangles
    {
        get {
            return triangles;
        }
    }
    public Vector3[] SharedVertices
    {
        get {
            return vertices;
        }
    }
    public Transform[] Bones
    {
        get {
            return bones;
        }
    }
    public Mesh BatchMesh
    {
        get {
            return mesh;
        }
    }
    public float BoundsInterval
    {
        get {
            return boundsInterval;
        }
    }

    // The texture every slot draws from, known before Awake too.
    public Texture Texture
    {
        get {
            Renderer drawing = skinnedRenderer != null ? skinnedRenderer : renderer;
            Material material = drawing != null ? drawing.sharedMaterial : null;
            return material != null ? material.mainTexture : null;
        }
    }

    // A text may wake its batcher first, to take its slots.
    public virtual void Awake()
    {
        if (initialised)
            return;
        if (pendingSprites == null)
            pendingSprites = new List<SpriteRoot>();
        skinnedRenderer = (SkinnedMeshRenderer)GetComponent(typeof(SkinnedMeshRenderer));
        texture = Texture;
        if (skinnedRenderer.sharedMesh == null)
            skinnedRenderer.sharedMesh = new Mesh();
        mesh = skinnedRenderer.sharedMesh;
        if (keepAcrossLevels)
        {
            DontDestroyOnLoad(gameObject);
            DontDestroyOnLoad(mesh);
        }
        GrowBuffers(growBy);
        transform.rotation = Quaternion.identity;
        initialised = true;
        foreach (SpriteRoot sprite in pendingSprites.ToArray())
            EnrolSprite(sprite);
    }

    // The bone's own world-to-local times its local-to-world: the sprite's vertices are already in
    // its bone's space.
    static Matrix4x4 BindPose(Transform bone) { return bone.worldToLocalMatrix * bone.localToWorldMatrix; }

    static BoneWeight WeightOn(int bone)
    {
        var weight = new BoneWeight();
        weight.boneIndex0 = bone;
        weight.weight0 = 1;
        return weight;
    }

    static T[] Grown<T>(T[] old, int length)
    {
        var grown = new T[length];
        if (old != null)
            System.Array.Copy(old, grown, old.Length);
        return grown;
    }

    // Adds n slots, all free, and answers the number of the first new one; never past MaxSlots.
    int GrowBuffers(int n)
    {
        int first = SlotCount;
        n = Mathf.Min(Mathf.Max(n, 1), MaxSlots - first);
        int count = first + n;
        slots = Grown(slots, count);
        bones = Grown(bones, count);
        bindPoses = Grown(bindPoses, count);
        vertices = Grown(vertices, 4 * count);
        uvs = Grown(uvs, 4 * count);
        colors = Grown(colors, 4 * count);
        boneWeights = Grown(boneWeights, 4 * count);
        triangles = Grown(triangles, 6 * count);
        for (int i = 0; i < first; ++i)
            slots[i].SetSharedArrays(vertices, uvs, null, colors);
        for (int i = first; i < count; ++i)
        {
            var slot = new BatchedQuad();
            slots[i] = slot;
            slot.batcherValue = i;
            slot.SetBatcher(this);
            slot.SetSharedArrays(vertices, uvs, null, colors);
            slot.SetIndices(4 * i);
            freeSlots.Add(slot);
            triangles[6 * i] = 4 * i;
            triangles[6 * i + 1] = 4 * i + 3;
            triangles[6 * i + 2] = 4 * i + 1;
            triangles[6 * i + 3] = 4 * i + 3;
            triangles[6 * i + 4] = 4 * i + 2;
            triangles[6 * i + 5] = 4 * i + 1;
            drawOrder.Add(slot);
            bones[i] = transform;
            bindPoses[i] = BindPose(transform);
            for (int v = 0; v < 4; ++v)
                boneWeights[4 * i + v] = WeightOn(i);
        }
        verticesChanged = uvsChanged = colorsChanged = trianglesChanged = true;
        return first;
    }

    public BatchedQuad EnrolSprite(SpriteRoot sprite)
    {
        if (sprite.batcher == this && sprite.AddedToBatcher)
            return sprite.Geometry as BatchedQuad;
        // An enrolled sprite draws through the batcher alone, from its enrolment on.
        sprite.SetBatched(true);
        sprite.batcher = this;
        if (!initialised)
        {
            if (pendingSprites == null)
                pendingSprites = new List<SpriteRoot>();
            pendingSprites.Add(sprite);
            return null;
        }
        if (!HasRoomFor(1, sprite.name))
            return null;
        BatchedQuad q = TakeSlot(sprite.transform, sprite.batchOrder);
        sprite.Geometry = q;
        sprite.batcher = this;
        sprite.AddedToBatcher = true;
        q.Init();
        SortByDrawOrder();
        trianglesChanged = verticesChanged = uvsChanged = true;
        return q;
    }

    // Grows the buffers to hold n more used slots; false, with a warning, past MaxSlots.
    bool HasRoomFor(int n, string what)
    {
        if (freeSlots.Count >= n)
            return true;
        if (usedSlots.Count + n > MaxSlots)
        {
            Debug.LogWarning("The batcher \"" + name + "\" cannot draw \"" + what + "\": it holds " + usedSlots.Count +
                             " of its " + MaxSlots + " quads");
            return false;
        }
        GrowBuffers(Mathf.Max(growBy, n - freeSlots.Count));
        return true;
    }

    BatchedQuad TakeSlot(Transform bone, int order)
    {
        BatchedQuad q = freeSlots.Head;
        int i = q.batcherValue;
        freeSlots.Remove(q);
        q.batchOrder = order;
        bones[i] = bone;
        bindPoses[i] = BindPose(bone);
        usedSlots.Add(q);
        return q;
    }

    // A batched text's characters, one slot each on the text's own transform at its batch order:
    // run grows to count slots. False, with a warning and run unchanged, when they do not fit.
    public bool EnrolText(SpriteText text, List<BatchedQuad> run, int count)
    {
        if (!initialised)
            Awake();
        int more = count - run.Count;
        if (more <= 0)
            return true;
        if (!HasRoomFor(more, text.name))
            return false;
        for (int k = 0; k < more; ++k)
            run.Add(TakeSlot(text.transform, text.batchOrder));
        SortByDrawOrder();
        return true;
    }

    public void WithdrawText(List<BatchedQuad> run)
    {
        foreach (BatchedQuad q in run)
            ReleaseSlot(q);
        run.Clear();
    }

    public BatchedQuad EnrolSprite(GameObject gameObject)
    {
        var sprite = (SpriteRoot)gameObject.GetComponent(typeof(SpriteRoot));
        return sprite != null ? EnrolSprite(sprite) : null;
    }

    public SpriteRoot SpawnSprite(GameObject prefab) { return SpawnSprite(prefab, Vector3.zero, Quaternion.identity); }

    // The copy stays when it has no sprite to draw; only the sprite on its own object is enrolled,
    // at once or, before the batcher has set up, when it does.
    public SpriteRoot SpawnSprite(GameObject prefab, Vector3 position, Quaternion rotation)
    {
        var copy = (GameObject)Instantiate(prefab, position, rotation);
        var sprite = (SpriteRoot)copy.GetComponent(typeof(SpriteRoot));
        if (sprite != null)
            EnrolSprite(sprite);
        return sprite;
    }

    public void WithdrawSprite(SpriteRoot sprite)
    {
        var q = sprite.Geometry as BatchedQuad;
        if (q == null)
            return;
        if (sprite.batcher == this)
        {
            sprite.batcher = null;
            sprite.AddedToBatcher = false;
        }
        ReleaseSlot(q);
    }

    void ReleaseSlot(BatchedQuad q)
    {
        int first = 4 * q.batcherValue;
        for (int v = 0; v < 4; ++v)
            vertices[first + v] = Vector3.zero;
        usedSlots.Remove(q);
        if (this != null)
            bones[q.batcherValue] = transform;
        q.Hidden = false;
        if (q.Owner != null)
            q.Owner.Geometry = null;
        q.Owner = null;
        freeSlots.Add(q);
        verticesChanged = true;
    }

    public bool HasSprite(SpriteRoot sprite)
    {
        for (bool more = usedSlots.Rewind(); more; more = usedSlots.MoveNext())
            if (usedSlots.Current.Owner == sprite)
                return true;
        return false;
    }

    public BatchedQuad GetSlot(int i) { return i >= 0 && i < SlotCount ? slots[i] : null; }

    // Later positions draw over earlier ones.
    public void SortByDrawOrder()
    {
        drawOrder.Sort(orderComparer);
        for (int k = 0; k < drawOrder.Count; ++k)
        {
            BatchedQuad q = drawOrder[k];
            int i0 = q.vertexIndex0, i1 = q.vertexIndex1, i2 = q.vertexIndex2, i3 = q.vertexIndex3;
            int t = 6 * k;
            if (winding == QuadWinding.CounterClockwise)
            {
                triangles[t] = i0;
                triangles[t + 1] = i1;
                triangles[t + 2] = i3;
                triangles[t + 3] = i3;
                triangles[t + 4] = i1;
                triangles[t + 5] = i2;
            }
            else
            {
                triangles[t] = i0;
                triangles[t + 1] = i3;
                triangles[t + 2] = i1;
                triangles[t + 3] = i3;
                triangles[t + 4] = i2;
                triangles[t + 5] = i1;
            }
        }
        trianglesChanged = true;
    }

    // Single moves in the drawing order: only the slot's batch order changes, not its sprite's.
    public void BringToFront(BatchedQuad q)
    {
        int k = drawOrder.IndexOf(q);
        if (k < 0)
            return;
        int last = drawOrder.Count - 1;
        q.batchOrder = drawOrder[last].batchOrder + 1;
        MoveInDrawOrder(k, last);
    }

    public void SendToBack(BatchedQuad q)
    {
        int k = drawOrder.IndexOf(q);
        if (k < 0)
            return;
        q.batchOrder = drawOrder[0].batchOrder - 1;
        MoveInDrawOrder(k, 0);
    }

    // Right after other, when q draws before it (or is it).
    public void MoveInFrontOf(BatchedQuad q, BatchedQuad other)
    {
        int k = drawOrder.IndexOf(q), j = drawOrder.IndexOf(other);
        if (k < 0 || j < 0 || k > j)
            return;
        q.batchOrder = other.batchOrder + 1;
        MoveInDrawOrder(k, j);
    }

    // Right before other, when q draws after it (or is it).
    public void MoveBehind(BatchedQuad q, BatchedQuad other)
    {
        int k = drawOrder.IndexOf(q), j = drawOrder.IndexOf(other);
        if (k < 0 || j < 0 || k < j)
            return;
        q.batchOrder = other.batchOrder - 1;
        MoveInDrawOrder(k, j);
    }

    // The groups between the two places shift by one; the slot's six indices go to the freed place.
    void MoveInDrawOrder(int from, int to)
    {
        BatchedQuad q = drawOrder[from];
        Array.Copy(triangles, 6 * from, movedGroup, 0, 6);
        if (from < to)
            Array.Copy(triangles, 6 * (from + 1), triangles, 6 * from, 6 * (to - from));
        else
            Array.Copy(triangles, 6 * to, triangles, 6 * (to + 1), 6 * (from - to));
        Array.Copy(movedGroup, 0, triangles, 6 * to, 6);
        drawOrder.RemoveAt(from);
        drawOrder.Insert(to, q);
        trianglesChanged = true;
    }

    // Bounds kept up to date now and then, for a batcher whose vertex uploads leave them (autoBounds off).
    public void ScheduleBoundsUpdates(float interval)
    {
        boundsInterval = interval;
        InvokeRepeating(BoundsUpdate, interval, interval);
    }

    public void CancelBoundsUpdates() { CancelInvoke(BoundsUpdate); }

    void UpdateBounds() { boundsChanged = true; }

    public void MarkVerticesChanged() { verticesChanged = true; }
    public void MarkUVsChanged() { uvsChanged = true; }
    public void MarkColorsChanged() { colorsChanged = true; }
    public void MarkBoundsChanged() { boundsChanged = true; }

    public Vector2 PixelsToUVDistance(Vector2 pixels)
    {
        return texture == null ? Vector2.zero : new Vector2(pixels.x / texture.width, pixels.y / texture.height);
    }

    public Vector2 PixelsToUVDistance(int x, int y) { return PixelsToUVDistance(new Vector2(x, y)); }

    public Vector2 PixelPointToUV(Vector2 point)
    {
        return texture == null ? Vector2.zero
                               : new Vector2(point.x / (texture.width - 1), 1 - point.y / (texture.height - 1));
    }

    public Vector2 PixelPointToUV(int x, int y) { return PixelPointToUV(new Vector2(x, y)); }

    // Each frame's changes reach the mesh before the frame is drawn. Sprites and texts changed in
    // other scripts' LateUpdate reach it when the batcher's script runs after theirs (its
    // execution order).
    public virtual void LateUpdate() { PushChanges(); }

    public virtual void PushChanges()
    {
        if (trianglesChanged)
        {
            verticesChanged = uvsChanged = colorsChanged = trianglesChanged = boundsChanged = false;
            skinnedRenderer.bones = bones;
            mesh.Clear();
            mesh.vertices = vertices;
            mesh.bindposes = bindPoses;
            mesh.boneWeights = boneWeights;
            mesh.uv = uvs;
            mesh.colors32 = colors;
            mesh.triangles = triangles;
            mesh.RecalculateNormals();
            if (autoBounds)
                mesh.RecalculateBounds();
            return;
        }
        if (verticesChanged)
        {
            verticesChanged = false;
            if (autoBounds)
                boundsChanged = true;
            mesh.vertices = vertices;
        }
        if (boundsChanged)
        {
            mesh.RecalculateBounds();
            boundsChanged = false;
        }
        if (colorsChanged)
        {
            colorsChanged = false;
            mesh.colors32 = colors;
        }
        if (uvsChanged)
        {
            uvsChanged = false;
            mesh.uv = uvs;
        }
    }
}
