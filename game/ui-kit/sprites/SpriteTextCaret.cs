using VarurIzorov;

// What a text field needs to edit the plain text while the display text, with its wrapping breaks,
// is seen: index mapping both ways, line lookup, caret positions and the index nearest a touch.
public partial class SpriteText
{
    public int PlainToDisplayIndex(int plainIndex)
    {
        int d = plainIndex;
        foreach (NewlineInsertInfo insert in NewlineInserts)
        {
            if (plainIndex < insert.index)
                break;
            d += insert.count;
        }
        return d;
    }

    public int DisplayToPlainIndex(int displayIndex)
    {
        int p = displayIndex;
        foreach (NewlineInsertInfo insert in NewlineInserts)
        {
            if (displayIndex < insert.index)
                break;
            p -= insert.count;
        }
        return p;
    }

    public int CountLines()
    {
        int count = 1;
        foreach (char c in displayString)
            if (c == '\n')
                ++count;
        return count;
    }

    // Lines count from 1; an index on a line feed belongs to the line after it.
    public int GetLineInfo(int displayIndex, out int lineNumber, out int lineStart, out int lineEnd)
    {
        lineNumber = -1;
        lineStart = 0;
        lineEnd = -1;
        int lastBreak = -1, r = 1;
        for (int j = 0; j < displayString.Length; ++j)
        {
            if (displayString[j] == '\n')
            {
                if (r == lineNumber)
                    lineEnd = Mathf.Max(0, j - 1);
                lastBreak = j;
                ++r;
            }
            if (displayIndex == j)
            {
                lineNumber = r;
                lineStart = lastBreak + 1;
            }
        }
        if (lineEnd < 0)
            lineEnd = displayString.Length - 1;
        if (lineNumber < 0)
        {
            lineNumber = r;
            lineStart = Mathf.Min(displayString.Length - 1, lastBreak + 1);
        }
        return r;
    }

    public float GetLineBaselineY(int lineCount, int lineNumber)
    {
        float b = BaseHeight, h = BlockHeight(lineCount);
        float y = -lineNumber * lineSpan + (lineSpan - b);
        switch (anchor)
        {
        case AnchorPosition.UpperLeft:
        case AnchorPosition.UpperCenter:
        case AnchorPosition.UpperRight: return y;
        case AnchorPosition.MiddleLeft:
        case AnchorPosition.MiddleCenter:
        case AnchorPosition.MiddleRight: return y + h / 2;
        case AnchorPosition.LowerLeft:
        case AnchorPosition.LowerCenter:
        case AnchorPosition.LowerRight: return y + h;
        default: return 0;
        }
    }

    public Vector3 GetCaretPosition(int displayIndex)
    {
        if (font == null)
            return Vector3.zero;
        if (previousDisplayString.Length == 0)
        {
            float x0 = GetBlockOrigin(BaseHeight, 0).x;
            return transform.TransformPoint(new Vector3(x0, GetLineBaselineY(1, 1), offsetZ));
        }
        int inside = displayIndex < displayString.Length ? 1 : 0;
        int lineNumber, lineStart, lineEnd;
        int lineCount = GetLineInfo(displayIndex, out lineNumber, out lineStart, out lineEnd);
        int i = Mathf.Min(displayIndex, displayString.Length - 1);
        if (i < lineStart)
            GetLineInfo(i - 1, out lineNumber, out lineStart, out lineEnd);
        float w = Scaled(font.MeasureRange(displayString, lineStart, i - inside));
        float lineWidth = Scaled(font.MeasureRange(displayString, lineStart, lineEnd));
        float x = w;
        if (anchor >= AnchorPosition.UpperLeft && anchor <= AnchorPosition.LowerRight)
        {
            int column = (int)anchor % 3;
            x += column == 0 ? 0 : column == 1 ? -totalWidth / 2 : -totalWidth;
            x += alignment == LineAlignment.Center  ? (totalWidth - lineWidth) / 2
                 : alignment == LineAlignment.Right ? totalWidth - lineWidth
                                                    : 0;
        }
        return transform.TransformPoint(new Vector3(x, GetLineBaselineY(lineCount, lineNumber), offsetZ));
    }

    // Whitespace at a line's end is never chosen.
    public int FindInsertionIndex(Vector3 worldPoint)
    {
        Vector3 local = transform.InverseTransformPoint(worldPoint);
        int lineCount = CountLines(), lineStart = 0;
        if (lineCount > 1)
        {
            int best = 1;
            float nearest = float.MaxValue;
            for (int k = 1; k <= lineCount; ++k)
            {
                float distance = Mathf.Abs(local.y - (GetLineBaselineY(lineCount, k) + BaseHeight * 0.5f));
                if (distance < nearest)
                {
                    nearest = distance;
                    best = k;
                }
            }
            for (int breaks = 0, j = 0; breaks < best - 1 && j < displayString.Length; ++j)
                if (displayString[j] == '\n' && ++breaks == best - 1)
                    lineStart = j + 1;
        }
        int result = lineStart;
        Vector3[] built = BuiltVertices;
        for (int i = lineStart; i < displayString.Length && displayString[i] != '\n'; ++i)
        {
            if (char.IsWhiteSpace(displayString[i]))
                continue;
            result = i + 1;
            if ((built[4 * i].x + built[4 * i + 2].x) / 2 >= local.x)
                return i;
        }
        return result;
    }

    public Vector3 GetNearestCaretPosition(Vector3 worldPoint, out int displayIndex)
    {
        displayIndex = FindInsertionIndex(worldPoint);
        return GetCaretPosition(displayIndex);
    }
}
