using System;
using VarurIzorov;

// A frame (UV) animation with its play state: the frame shown, the step direction, the passes
// played and whether a pass bounces back. A bouncing sequence counts a pass at its low end and
// never shows an end frame twice in a row.
public class FrameSequence
{
    // What the sprite does when the sequence ends.
    public enum EndAction
    {
        DoNothing = 0,
        RevertToStatic = 1,
        PlayDefaultAnim = 2,
        Hide = 3,
        Deactivate = 4,
        Destroy = 5,
    }

    protected SPRITE_FRAME[] frameList = new SPRITE_FRAME[0];
    public string title;
    protected int frameIndex = -1;
    protected int direction = 1;
    protected int passesDone;
    protected bool startedReversed;
    protected float passLength;
    public int extraPasses;
    public bool bounce;
    public float framesPerSecond = StateAnimation.DefaultFramerate;
    public int slotIndex = -1;
    public EndAction endAction;

    public FrameSequence() {}

    // Every field but the slot, which the sprite that takes the copy gives it.
    public FrameSequence(FrameSequence source)
    {
        frameList = (SPRITE_FRAME[])source.frameList.Clone();
        title = source.title;
        frameIndex = source.frameIndex;
        direction = source.direction;
        passesDone = source.passesDone;
        startedReversed = source.startedReversed;
        extraPasses = source.extraPasses;
        bounce = source.bounce;
        framesPerSecond = source.framesPerSecond;
        endAction = source.endAction;
        RecomputePassLength();
    }

    public virtual FrameSequence Clone() { return new FrameSequence(this); }

    public int FrameCount
    {
        get {
            return frameList.Length;
        }
    }
    public int FrameIndex
    {
        get {
            return frameIndex;
        }
    }
    public int PassesDone
    {
        get {
            return passesDone;
        }
    }
    public float PassLength
    {
        get {
            return passLength;
        }
    }
    public int Direction
    {
        get {
            return direction;
        }
        set {
            SetDirection(value);
        }
    }

    public void RecomputePassLength() { passLength = frameList.Length / framesPerSecond; }

    // False once the sequence has ended; the frame is then left as it was.
    public bool TryAdvance(ref SPRITE_FRAME frame)
    {
        int count = frameList.Length;
        if (count == 0)
            return false;
        int next = frameIndex + direction;
        if (next >= 0 && next < count)
        {
            frameIndex = next;
            frame = frameList[frameIndex];
            return true;
        }
        if (direction > 0 && bounce)
        {
            direction = -1;
            frameIndex = Mathf.Clamp(frameIndex - 1, 0, count - 1);
            frame = frameList[frameIndex];
            return true;
        }
        if (extraPasses != -1 && passesDone + 1 > extraPasses)
            return false;
        ++passesDone;
        if (bounce)
        {
            direction = -direction;
            frameIndex = Mathf.Clamp(frameIndex + direction, 0, count - 1);
        }
        else
        {
            frameIndex = startedReversed ? count - 1 : 0;
        }
        frame = frameList[frameIndex];
        return true;
    }

    public SPRITE_FRAME PeekFrame() { return frameList[Math.Max(frameIndex, 0)]; }

    public SPRITE_FRAME FrameAtIndex(int index) { return frameList[index]; }

    public void Rewind()
    {
        frameIndex = -1;
        direction = 1;
        passesDone = 0;
        startedReversed = false;
    }

    public void StartReversed()
    {
        direction = -1;
        frameIndex = frameList.Length;
        passesDone = 0;
        startedReversed = true;
    }

    public void SetDirection(int value)
    {
        if (value < 0)
        {
            direction = -1;
            startedReversed = true;
        }
        else
        {
            direction = 1;
        }
    }

    public void SetFrameIndex(int index) { frameIndex = Mathf.Clamp(index, -1, frameList.Length + 1); }

    public void ReplaceFrames(SPRITE_FRAME[] frames)
    {
        frameList = frames;
        RecomputePassLength();
    }

    public void AppendFrames(SPRITE_FRAME[] frames)
    {
        var joined = new SPRITE_FRAME[frameList.Length + frames.Length];
        frameList.CopyTo(joined, 0);
        frames.CopyTo(joined, frameList.Length);
        ReplaceFrames(joined);
    }

    // Cells in UV units, row after row downwards from the first; count is at least 1.
    public SPRITE_FRAME[] BuildGridFrames(float x, float y, float cellWidth, float cellHeight, int columns, int rows,
                                          int count)
    {
        frameList = new SPRITE_FRAME[count];
        frameList[0] = Cell(x, y, cellWidth, cellHeight);
        int i = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns && i < count; ++c, ++i)
                frameList[i] = Cell(x + cellWidth * c, y - cellHeight * r, cellWidth, cellHeight);
        RecomputePassLength();
        return frameList;
    }

    // Cells left to right from the start, wrapping to the texture's left edge a row lower.
    public SPRITE_FRAME[] BuildWrappingFrames(float x, float y, float cellWidth, float cellHeight, int count)
    {
        frameList = new SPRITE_FRAME[count];
        frameList[0] = Cell(x, y, cellWidth, cellHeight);
        float cursorX = x, cursorY = y;
        for (int i = 1; i < count; ++i)
        {
            cursorX += cellWidth;
            if (cursorX + cellWidth > 1.01f)
            {
                cursorX = 0;
                cursorY -= cellHeight;
            }
            frameList[i] = Cell(cursorX, cursorY, cellWidth, cellHeight);
        }
        RecomputePassLength();
        return frameList;
    }

    public SPRITE_FRAME[] BuildWrappingFrames(Vector2 start, Vector2 cellSize, int columns, int rows, int count)
    {
        return BuildWrappingFrames(start.x, start.y, cellSize.x, cellSize.y, count);
    }

    public void LoadFromDescription(StateAnimation description, int slot)
    {
        if (description == null || description.frames == null || description.frames.Length == 0)
            return;
        try
        {
            frameList = new SPRITE_FRAME[description.frames.Length];
            slotIndex = slot;
            title = description.name;
            extraPasses = description.loopCycles;
            bounce = description.loopReverse;
            framesPerSecond = description.framerate;
            endAction = description.onAnimEnd;
            for (int i = 0; i < frameList.Length; ++i)
                frameList[i] = description.frames[i].ToStruct();
        }
        catch (Exception e)
        {
            Debug.LogError("A frame sequence could not be loaded from its description: " + e);
        }
        RecomputePassLength();
    }

    public void SeekNormalized(float t)
    {
        t = Mathf.Clamp01(t);
        if (extraPasses < 1)
        {
            SeekWithinPass(t);
            return;
        }
        float pass = 1f / (extraPasses + 1);
        passesDone = Mathf.FloorToInt(t / pass);
        float within = (t - passesDone * pass) / pass;
        int last = frameList.Length - 1;
        if (!bounce)
        {
            frameIndex = (int)(last * within);
        }
        else if (within < 0.5f)
        {
            frameIndex = (int)(last * (within / 0.5f));
            direction = 1;
        }
        else
        {
            frameIndex = last - (int)(last * ((within - 0.5f) / 0.5f));
            direction = -1;
        }
    }

    public void SeekWithinPass(float t) { frameIndex = (int)((frameList.Length - 1) * t); }

    // -1 for an endless sequence.
    public float TotalDuration()
    {
        if (extraPasses < 0)
            return -1;
        return passLength * (bounce ? 2 : 1) * (extraPasses + 1);
    }

    public int TotalFramesShown()
    {
        if (extraPasses == -1)
            return -1;
        return frameList.Length * (bounce ? 2 : 1) * (extraPasses + 1);
    }

    static SPRITE_FRAME Cell(float x, float y, float width, float height)
    {
        var frame = new SPRITE_FRAME(0);
        frame.texRect = Rect.MinMaxRect(x, y, x + width, y + height);
        return frame;
    }
}

// A frame sequence cut from a grid of cells given in texture pixels.
public class GridFrameSequence : FrameSequence
{
    public Vector2 pixelOrigin;
    public Vector2 pixelCellSize;
    public int columns;
    public int rows;
    public int cellCount;

    public GridFrameSequence() {}

    public GridFrameSequence(GridFrameSequence source) : base(source)
    {
        pixelOrigin = source.pixelOrigin;
        pixelCellSize = source.pixelCellSize;
        columns = source.columns;
        rows = source.rows;
        cellCount = source.cellCount;
    }

    public override FrameSequence Clone() { return new GridFrameSequence(this); }

    // The cells in the sprite's texture UVs; none without cells.
    public SPRITE_FRAME[] BuildFromSprite(SpriteRoot sprite)
    {
        if (cellCount < 1)
            return null;
        Vector2 start = sprite.PixelPointToUV(pixelOrigin);
        Vector2 cell = sprite.PixelsToUVDistance(pixelCellSize);
        return BuildGridFrames(start.x, start.y, cell.x, cell.y, columns, rows, cellCount);
    }
}
