using System;
using VarurIzorov;

// The serialised definition of one control state's frame animation: its name, the textures of its
// frames as the packer found them, the frame records the packer filled, and how it plays.
[Serializable]
public class StateAnimation
{
    public const float DefaultFramerate = 15.0f;

    public string name;
    public string[] framePaths;
    public string[] frameTextureIds;
    public SpriteFrameRecord[] frames;
    // Passes after the first; -1 without end.
    public int loopCycles;
    public bool loopReverse;
    public float framerate = DefaultFramerate;
    public FrameSequence.EndAction onAnimEnd;

    public StateAnimation() { ValidateFrames(); }

    public StateAnimation(string name)
    {
        this.name = name;
        ValidateFrames();
    }

    // One frame record per frame texture of either list.
    public void ValidateFrames()
    {
        if (framePaths == null)
            framePaths = new string[0];
        if (frameTextureIds == null)
            frameTextureIds = new string[0];
        if (frames != null && frames.Length == frameTextureIds.Length)
            return;
        frames = new SpriteFrameRecord[Math.Max(frameTextureIds.Length, framePaths.Length)];
        for (int i = 0; i < frames.Length; ++i)
            frames[i] = new SpriteFrameRecord();
    }

    public void CopyFrom(StateAnimation source)
    {
        name = source.name;
        loopCycles = source.loopCycles;
        loopReverse = source.loopReverse;
        framerate = source.framerate;
        onAnimEnd = source.onAnimEnd;
        framePaths = (string[])source.framePaths.Clone();
        frameTextureIds = (string[])source.frameTextureIds.Clone();
        frames = new SpriteFrameRecord[source.frames.Length];
        for (int i = 0; i < frames.Length; ++i)
            frames[i] = new SpriteFrameRecord(source.frames[i]);
    }
}
