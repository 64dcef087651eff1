using VarurIzorov;

// A rectangle in space given by three corners, the fourth derived; clip areas that transforms move,
// turn and scale. The width and height are measured once after the corners change.
public struct Rect3D
{
    Vector3 ptTopLeft;
    Vector3 ptTopRight;
    Vector3 ptBottomLeft;
    Vector3 ptBottomRight;
    float cachedWidth;
    float cachedHeight;

    public Rect3D(Vector3 topLeft, Vector3 topRight, Vector3 bottomLeft)
    {
        ptTopLeft = ptTopRight = ptBottomLeft = ptBottomRight = Vector3.zero;
        cachedWidth = cachedHeight = 0;
        SetFromCorners(topLeft, topRight, bottomLeft);
    }

    public Rect3D(Rect r)
    {
        ptTopLeft = ptTopRight = ptBottomLeft = ptBottomRight = Vector3.zero;
        cachedWidth = cachedHeight = 0;
        SetFromRect(r);
    }

    public Vector3 PtTopLeft
    {
        get {
            return ptTopLeft;
        }
    }
    public Vector3 PtTopRight
    {
        get {
            return ptTopRight;
        }
    }
    public Vector3 PtBottomLeft
    {
        get {
            return ptBottomLeft;
        }
    }
    public Vector3 PtBottomRight
    {
        get {
            return ptBottomRight;
        }
    }

    public float Width
    {
        get {
            if (float.IsNaN(cachedWidth))
                cachedWidth = Vector3.Distance(ptTopRight, ptTopLeft);
            return cachedWidth;
        }
    }

    public float Height
    {
        get {
            if (float.IsNaN(cachedHeight))
                cachedHeight = Vector3.Distance(ptTopLeft, ptBottomLeft);
            return cachedHeight;
        }
    }

    public void SetFromCorners(Vector3 tl, Vector3 tr, Vector3 bl)
    {
        ptTopLeft = tl;
        ptTopRight = tr;
        ptBottomLeft = bl;
        ptBottomRight = tr + (bl - tl);
        cachedWidth = cachedHeight = float.NaN;
    }

    // The rectangle's y axis points up.
    public void SetFromRect(Rect r)
    {
        SetFromCorners(new Vector3(r.x, r.y + r.height, 0), new Vector3(r.x + r.width, r.y + r.height, 0),
                       new Vector3(r.x, r.y, 0));
    }

    public Rect ToRect() { return Rect.MinMaxRect(ptBottomLeft.x, ptBottomLeft.y, ptTopRight.x, ptTopLeft.y); }

    public void MultiplyByMatrix(Matrix4x4 m)
    {
        ptTopLeft = m.MultiplyPoint3x4(ptTopLeft);
        ptTopRight = m.MultiplyPoint3x4(ptTopRight);
        ptBottomLeft = m.MultiplyPoint3x4(ptBottomLeft);
        ptBottomRight = m.MultiplyPoint3x4(ptBottomRight);
        cachedWidth = cachedHeight = float.NaN;
    }

    public static Rect3D Transformed(Rect3D r, Matrix4x4 m)
    {
        return new Rect3D(m.MultiplyPoint3x4(r.ptTopLeft), m.MultiplyPoint3x4(r.ptTopRight),
                          m.MultiplyPoint3x4(r.ptBottomLeft));
    }
}
