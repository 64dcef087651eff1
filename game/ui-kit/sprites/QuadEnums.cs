// Where a sprite's quad lies around its object's origin; FrameOffsets places it by the current
// frame's placement vectors.
public enum QuadAnchor
{
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
    FrameOffsets = 9,
}

public enum QuadPlane
{
    XY = 0,
    XZ = 1,
    YZ = 2,
}

// CounterClockwise mirrors the quad's first plane coordinate.
public enum QuadWinding
{
    CounterClockwise = 0,
    Clockwise = 1,
}
