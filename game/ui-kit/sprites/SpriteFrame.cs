using VarurIzorov;

// One frame of a sprite: its UV rectangle and the three vectors that place the quad within the
// sprite's area (the defaults centre a full-size quad).
public struct SPRITE_FRAME
{
    public Rect texRect;
    public Vector2 placeScale;
    public Vector2 placeTopLeft;
    public Vector2 placeBottomRight;

    // The argument only selects this constructor: a struct has no default one of its own.
    public SPRITE_FRAME(float unused)
    {
        texRect = new Rect(0, 0, 1, 1);
        placeScale = new Vector2(0.5f, 0.5f);
        placeTopLeft = new Vector2(-1, 1);
        placeBottomRight = new Vector2(1, -1);
    }

    public SPRITE_FRAME(SpriteFrameRecord record)
    {
        texRect = record.texRect;
        placeScale = record.placeScale;
        placeTopLeft = record.placeTopLeft;
        placeBottomRight = record.placeBottomRight;
    }
}

// The class twin of SPRITE_FRAME, for frames kept in arrays of objects; its UV rectangle starts empty.
[System.Serializable]
public class SpriteFrameRecord
{
    public Rect texRect;
    public Vector2 placeScale = new Vector2(0.5f, 0.5f);
    public Vector2 placeTopLeft = new Vector2(-1, 1);
    public Vector2 placeBottomRight = new Vector2(1, -1);

    public SpriteFrameRecord() {}

    public SpriteFrameRecord(SpriteFrameRecord source) { Copy(source); }

    public SpriteFrameRecord(SPRITE_FRAME source) { Copy(source); }

    public void Copy(SPRITE_FRAME source)
    {
        texRect = source.texRect;
        placeScale = source.placeScale;
        placeTopLeft = source.placeTopLeft;
        placeBottomRight = source.placeBottomRight;
    }

    public void Copy(SpriteFrameRecord source)
    {
        texRect = source.texRect;
        placeScale = source.placeScale;
        placeTopLeft = source.placeTopLeft;
        placeBottomRight = source.placeBottomRight;
    }

    public SPRITE_FRAME ToStruct() { return new SPRITE_FRAME(this); }
}
