using System;

// Several grid sequences played one after another as one animation: forward through the segments
// (each played as it is set up), then, when it bounces, backward through them with each segment
// reversed; a pass is counted where the chain turns at its low end or wraps to its first segment.
public class ChainedSequence
{
    public string title;
    protected GridFrameSequence[] segments = new GridFrameSequence[0];
    public int extraPasses;
    public bool bounce;
    protected int segmentIndex;
    protected int segmentDirection = 1;
    protected int passesDone;
    protected float totalLength;
    protected int stepCounter = -1;

    public ChainedSequence() {}

    public ChainedSequence(ChainedSequence source)
    {
        title = source.title;
        extraPasses = source.extraPasses;
        bounce = source.bounce;
        segmentIndex = source.segmentIndex;
        segmentDirection = source.segmentDirection;
        passesDone = source.passesDone;
        totalLength = source.totalLength;
        segments = new GridFrameSequence[source.segments.Length];
        for (int i = 0; i < segments.Length; ++i)
            segments[i] = (GridFrameSequence)source.segments[i].Clone();
        RecomputeLength();
    }

    public virtual ChainedSequence Clone() { return new ChainedSequence(this); }

    public GridFrameSequence[] Segments
    {
        get {
            return segments;
        }
    }
    public float TotalLength
    {
        get {
            return totalLength;
        }
    }
    public int StepCounter
    {
        get {
            return stepCounter;
        }
    }
    public int PassesDone
    {
        get {
            return passesDone;
        }
    }
    public int SegmentIndex
    {
        get {
            return segmentIndex;
        }
        set {
            segmentIndex = value;
        }
    }
    public int SegmentDirection
    {
        get {
            return segmentDirection;
        }
        set {
            segmentDirection = value;
        }
    }
    public GridFrameSequence CurrentSegment
    {
        get {
            return segments[segmentIndex];
        }
    }

    // False once the chain has ended; the frame is then left as it was.
    public bool TryAdvance(ref SPRITE_FRAME frame)
    {
        int count = segments.Length;
        if (count == 0)
            return false;
        if (segments[segmentIndex].TryAdvance(ref frame))
        {
            stepCounter += segmentDirection;
            return true;
        }
        int next = segmentIndex + segmentDirection;
        if (next >= 0 && next < count)
            EnterSegment(next);
        else if (segmentDirection > 0 && bounce)
        {
            segmentDirection = -1;
            EnterSegment(Math.Max(0, Math.Min(segmentIndex - 1, count - 1)));
        }
        else
        {
            if (extraPasses != -1 && passesDone + 1 > extraPasses)
                return false;
            ++passesDone;
            if (bounce)
            {
                segmentDirection = -segmentDirection;
                EnterSegment(Math.Max(0, Math.Min(segmentIndex + segmentDirection, count - 1)));
            }
            else
            {
                stepCounter = -1;
                EnterSegment(0);
            }
        }
        stepCounter += segmentDirection;
        segments[segmentIndex].TryAdvance(ref frame);
        return true;
    }

    // Rewound, and started from its end when the chain runs backward.
    void EnterSegment(int index)
    {
        segmentIndex = index;
        segments[index].Rewind();
        if (segmentDirection < 0)
            segments[index].StartReversed();
    }

    public SPRITE_FRAME PeekFrame() { return segments[Math.Max(segmentIndex, 0)].PeekFrame(); }

    public void Rewind()
    {
        segmentIndex = 0;
        segmentDirection = 1;
        passesDone = 0;
        stepCounter = -1;
        foreach (GridFrameSequence segment in segments)
            segment.Rewind();
    }

    public void StartReversed()
    {
        foreach (GridFrameSequence segment in segments)
            segment.StartReversed();
        segmentDirection = -1;
        stepCounter = TotalFramesShown() - 1;
        segmentIndex = segments.Length - 1;
    }

    public void AddSegment(GridFrameSequence segment)
    {
        var grown = new GridFrameSequence[segments.Length + 1];
        segments.CopyTo(grown, 0);
        grown[segments.Length] = segment;
        segments = grown;
        RecomputeLength();
    }

    public void AppendFramesToSegment(int segment, SPRITE_FRAME[] frames)
    {
        if (segment >= segments.Length)
            return;
        segments[segment].AppendFrames(frames);
        RecomputeLength();
    }

    public void ReplaceSegmentFrames(int segment, SPRITE_FRAME[] frames)
    {
        if (segment >= segments.Length)
            return;
        segments[segment].ReplaceFrames(frames);
        RecomputeLength();
    }

    public GridFrameSequence[] BuildFromSprite(SpriteRoot sprite)
    {
        foreach (GridFrameSequence segment in segments)
            segment.BuildFromSprite(sprite);
        RecomputeLength();
        return segments;
    }

    public void RecomputeLength()
    {
        if (extraPasses < 0)
        {
            totalLength = -1;
            return;
        }
        float sum = 0;
        foreach (GridFrameSequence segment in segments)
            sum += segment.TotalDuration();
        totalLength = sum * (extraPasses + 1) * (bounce ? 2 : 1);
    }

    public int TotalFramesShown()
    {
        int sum = 0;
        foreach (GridFrameSequence segment in segments)
            sum += segment.TotalFramesShown();
        return sum;
    }

    public void SeekNormalized(float t)
    {
        t = Math.Max(0, Math.Min(1, t));
        if (extraPasses < 1)
        {
            SeekWithinPass(t);
            return;
        }
        float pass = 1.0f / (extraPasses + 1);
        passesDone = (int)Math.Floor(t / pass);
        SeekWithinPass((t - passesDone * pass) / pass);
    }

    public void SeekWithinPass(float f)
    {
        // A chain of empty segments has no shares to find a place in.
        int total = TotalFramesShown();
        if (total == 0)
            return;
        bool backward = bounce && f >= 0.5f;
        float r = !bounce ? f : backward ? (f - 0.5f) / 0.5f : 2 * f;
        if (bounce)
            segmentDirection = backward ? -1 : 1;
        for (int k = 0; k < segments.Length; ++k)
        {
            int i = backward ? segments.Length - 1 - k : k;
            float share = (float)segments[i].TotalFramesShown() / total;
            if (share >= r)
            {
                segmentIndex = i;
                if (backward)
                {
                    segments[i].SeekNormalized(1 - r / share);
                    segments[i].SetDirection(-1);
                }
                else
                    segments[i].SeekNormalized(r / share);
                stepCounter = (int)(share * (total - 1));
                return;
            }
            r -= share;
        }
    }
}
