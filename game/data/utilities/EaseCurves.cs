using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

public enum EaseKind
{
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
}

// (start value, distance, elapsed, duration) to the eased value.
public delegate float EaseFunction(float start, float distance, float elapsed, float duration);

public delegate Vector3 PointOf<T>(T node);

// The game's easing maths in the (start, distance, elapsed, duration) form: straight motions, Bezier
// paths and Catmull-Rom points. The curves themselves are the tween engine's, so one implementation
// serves both.
public class EaseCurves
{
    // Kinds that stop the clock at the duration keep e itself; the others clamp their progress.
    static float Clock(float e, float d) { return d < e ? d : e; }
    static float Progress(float e, float d) { return d < e ? 1f : e / d; }
    static float Halves(float e, float d) { return d < e ? 2f : e / (d / 2f); }

    public static float Linear(float s, float c, float e, float d) { return c * (Clock(e, d) / d) + s; }
    public static float QuadIn(float s, float c, float e, float d)
    {
        return TweenEngine.QuadInBy(s, c, Progress(e, d));
    }
    public static float QuadOut(float s, float c, float e, float d)
    {
        return TweenEngine.QuadOutBy(s, c, Progress(e, d));
    }
    public static float QuadInOut(float s, float c, float e, float d)
    {
        return TweenEngine.QuadInOutBy(s, c, Halves(e, d));
    }
    public static float CubicIn(float s, float c, float e, float d)
    {
        return TweenEngine.CubicInBy(s, c, Progress(e, d));
    }
    public static float CubicOut(float s, float c, float e, float d)
    {
        return TweenEngine.CubicOutBy(s, c, Progress(e, d));
    }
    public static float CubicInOut(float s, float c, float e, float d)
    {
        return TweenEngine.CubicInOutBy(s, c, Halves(e, d));
    }
    public static float QuartIn(float s, float c, float e, float d)
    {
        return TweenEngine.QuartInBy(s, c, Progress(e, d));
    }
    public static float QuartOut(float s, float c, float e, float d)
    {
        return TweenEngine.QuartOutBy(s, c, Progress(e, d));
    }
    public static float QuartInOut(float s, float c, float e, float d)
    {
        return TweenEngine.QuartInOutBy(s, c, Halves(e, d));
    }
    public static float QuintIn(float s, float c, float e, float d)
    {
        return TweenEngine.QuintInBy(s, c, Progress(e, d));
    }
    public static float QuintOut(float s, float c, float e, float d)
    {
        return TweenEngine.QuintOutBy(s, c, Progress(e, d));
    }
    public static float QuintInOut(float s, float c, float e, float d)
    {
        return TweenEngine.QuintInOutBy(s, c, Halves(e, d));
    }
    public static float SineIn(float s, float c, float e, float d)
    {
        return TweenEngine.SineInBy(s, c, Clock(e, d) / d);
    }
    public static float SineOut(float s, float c, float e, float d)
    {
        return TweenEngine.SineOutBy(s, c, Clock(e, d) / d);
    }
    public static float SineInOut(float s, float c, float e, float d)
    {
        return TweenEngine.SineInOutBy(s, c, Clock(e, d) / d);
    }
    public static float ExpoIn(float s, float c, float e, float d)
    {
        return TweenEngine.ExpoInBy(s, c, Clock(e, d) / d);
    }
    public static float ExpoOut(float s, float c, float e, float d)
    {
        return TweenEngine.ExpoOutBy(s, c, Clock(e, d) / d);
    }
    public static float ExpoInOut(float s, float c, float e, float d)
    {
        return TweenEngine.ExpoInOutBy(s, c, Halves(e, d));
    }
    public static float CircIn(float s, float c, float e, float d)
    {
        return TweenEngine.CircInBy(s, c, Progress(e, d));
    }
    public static float CircOut(float s, float c, float e, float d)
    {
        return TweenEngine.CircOutBy(s, c, Progress(e, d));
    }
    public static float CircInOut(float s, float c, float e, float d)
    {
        return TweenEngine.CircInOutBy(s, c, Halves(e, d));
    }

    public static EaseFunction ByKind(EaseKind kind)
    {
        switch (kind)
        {
        case EaseKind.Linear: return Linear;
        case EaseKind.QuadIn: return QuadIn;
        case EaseKind.QuadOut: return QuadOut;
        case EaseKind.QuadInOut: return QuadInOut;
        case EaseKind.CubicIn: return CubicIn;
        case EaseKind.CubicOut: return CubicOut;
        case EaseKind.CubicInOut: return CubicInOut;
        case EaseKind.QuartIn: return QuartIn;
        case EaseKind.QuartOut: return QuartOut;
        case EaseKind.QuartInOut: return QuartInOut;
        case EaseKind.QuintIn: return QuintIn;
        case EaseKind.QuintOut: return QuintOut;
        case EaseKind.QuintInOut: return QuintInOut;
        case EaseKind.SineIn: return SineIn;
        case EaseKind.SineOut: return SineOut;
        case EaseKind.SineInOut: return SineInOut;
        case EaseKind.ExpoIn: return ExpoIn;
        case EaseKind.ExpoOut: return ExpoOut;
        case EaseKind.ExpoInOut: return ExpoInOut;
        case EaseKind.CircIn: return CircIn;
        case EaseKind.CircOut: return CircOut;
        case EaseKind.CircInOut: return CircInOut;
        default: return null;
        }
    }

    public static Vector3 EaseVector(EaseFunction ease, Vector3 start, Vector3 distance, float elapsed, float duration)
    {
        return new Vector3(ease(start.x, distance.x, elapsed, duration), ease(start.y, distance.y, elapsed, duration),
                           ease(start.z, distance.z, elapsed, duration));
    }

    public static Vector3 SamePoint(Vector3 point) { return point; }
    public static Vector3 PositionOf(Transform node) { return node.position; }

    // 0, then the running sum of the frame times; the last value is the first sum that reaches the
    // duration.
    public static IEnumerable<float> TimeSteps(float duration) { return new Steps(() => TimeStepsOnce(duration)); }

    static IEnumerator<float> TimeStepsOnce(float duration)
    {
        float elapsed = 0f;
        if (!(elapsed < duration))
            yield break;
        yield return elapsed;
        while (true)
        {
            elapsed += Time.deltaTime;
            if (elapsed >= duration)
            {
                yield return elapsed;
                yield break;
            }
            if (float.IsNaN(elapsed))
                yield break;
            yield return elapsed;
        }
    }

    public static IEnumerable<float> CountSteps(int first, int last, int step)
    {
        if (step <= 0)
            throw new ArgumentOutOfRangeException("step", "a count step must be positive");
        return new Steps(() => CountStepsOnce(first, last, step));
    }

    static IEnumerator<float> CountStepsOnce(int first, int last, int step)
    {
        // Long, so a last value near the integer limit cannot wrap the count round.
        for (long i = first; i <= last; i += step)
            yield return i;
    }

    public static IEnumerator EaseMotion(EaseFunction ease, Vector3 start, Vector3 end, float duration)
    {
        return EaseMotion(ease, start, end, duration, TimeSteps(duration));
    }

    public static IEnumerator EaseMotion(EaseFunction ease, Vector3 start, Vector3 end, int slices)
    {
        return EaseMotion(ease, start, end, slices + 1, CountSteps(0, slices + 1, 1));
    }

    public static IEnumerator EaseMotion(EaseFunction ease, Vector3 start, Vector3 end, float total,
                                         IEnumerable<float> steps)
    {
        Vector3 distance = end - start;
        foreach (float v in steps)
            yield return EaseVector(ease, start, distance, v, total);
    }

    // Eases each neighbouring pair in turn, folding the array down to its first point.
    public static Vector3 BezierPoint(EaseFunction ease, Vector3[] points, float elapsed, float duration)
    {
        for (int j = points.Length - 1; j > 0; j--)
            for (int i = 0; i < j; i++)
                points[i] = EaseVector(ease, points[i], points[i + 1] - points[i], elapsed, duration);
        return points[0];
    }

    public static IEnumerable<Vector3> BezierPath(EaseFunction ease, Transform[] nodes, float duration)
    {
        return BezierPath(ease, nodes, PositionOf, duration, TimeSteps(duration));
    }

    public static IEnumerable<Vector3> BezierPath(EaseFunction ease, Transform[] nodes, int slices)
    {
        return BezierPath(ease, nodes, PositionOf, slices + 1, CountSteps(0, slices + 1, 1));
    }

    public static IEnumerable<Vector3> BezierPath(EaseFunction ease, Vector3[] nodes, float duration)
    {
        return BezierPath(ease, nodes, SamePoint, duration, TimeSteps(duration));
    }

    public static IEnumerable<Vector3> BezierPath(EaseFunction ease, Vector3[] nodes, int slices)
    {
        return BezierPath(ease, nodes, SamePoint, slices + 1, CountSteps(0, slices + 1, 1));
    }

    public static IEnumerable<Vector3> BezierPath<T>(EaseFunction ease, IList<T> nodes, PointOf<T> pointOf, float total,
                                                     IEnumerable<float> steps)
    {
        if (nodes.Count < 2)
            yield break;
        var scratch = new Vector3[nodes.Count];
        foreach (float v in steps)
        {
            // Refilled at every step, so moving transforms are followed.
            for (int i = 0; i < scratch.Length; i++)
                scratch[i] = pointOf(nodes[i]);
            yield return BezierPoint(ease, scratch, v, total);
        }
    }

    public static Vector3 CatmullRomPoint(Vector3 previous, Vector3 start, Vector3 end, Vector3 next, float elapsed,
                                          float duration)
    {
        float t = elapsed / duration;
        float t2 = t * t;
        float t3 = t2 * t;
        return previous * (-0.5f * t3 + t2 - 0.5f * t) + start * (1.5f * t3 - 2.5f * t2 + 1f) +
               end * (-1.5f * t3 + 2f * t2 + 0.5f * t) + next * (0.5f * t3 - 0.5f * t2);
    }

    // Appends points[0], then slices + 1 points per segment ending on the segment's end point. With
    // wrap the curve closes: one more segment runs from the last point back to the first.
    public static void CatmullRomPoints(ref List<Vector3> list, Vector3[] points, int slices, bool wrap)
    {
        int n = points.Length;
        if (n < 2)
            return;
        list.Add(points[0]);
        int last = n - 1;
        int segments = wrap ? n : last;
        for (int current = 0; current < segments; current++)
        {
            int previous, end, next;
            if (wrap)
            {
                previous = (current + n - 1) % n;
                end = (current + 1) % n;
                next = (current + 2) % n;
            }
            else
            {
                previous = current == 0 ? current : current - 1;
                end = current + 1;
                next = end == last ? end : end + 1;
            }
            for (int step = 1; step <= slices + 1; step++)
                list.Add(
                    CatmullRomPoint(points[previous], points[current], points[end], points[next], step, slices + 1));
        }
    }

    // A sequence whose every enumeration starts afresh from the arguments it was made with.
    sealed class Steps : IEnumerable<float>
    {
        readonly Func<IEnumerator<float>> start;
        public Steps(Func<IEnumerator<float>> start) { this.start = start; }
        public IEnumerator<float> GetEnumerator() { return start(); }
        IEnumerator IEnumerable.GetEnumerator() { return start(); }
    }
}
