using VarurIzorov;

// The easing curves: Penner's equations with fixed duration and scale of 1, linear interpolation,
// and the engine's own wobble and impulse. Each eases from start to end as t runs 0 to 1.
public partial class TweenEngine
{
    public delegate float CurveFunction(float start, float end, float t);

    const float kHalfPi = Mathf.PI / 2f;
    const float kTwoPi = 6.2831855f;
    const float kElasticPeriod = 0.3f;
    const float kBack = 1.70158f;
    const float kBackInOut = kBack * 1.525f;

    // Indexed by CurveKind, 0 to 31; the functions read no component, so one table serves all.
    static readonly CurveFunction[] curveTable = {
        QuadIn,     QuadOut,     QuadInOut, CubicIn,    CubicOut,  CubicInOut, QuartIn,    QuartOut,
        QuartInOut, QuintIn,     QuintOut,  QuintInOut, SineIn,    SineOut,    SineInOut,  ExpoIn,
        ExpoOut,    ExpoInOut,   CircIn,    CircOut,    CircInOut, Linear,     Wobble,     BounceIn,
        BounceOut,  BounceInOut, BackIn,    BackOut,    BackInOut, ElasticIn,  ElasticOut, ElasticInOut,
    };

    // The curve function of a kind, or null for Impulse and values outside the table.
    public static CurveFunction CurveFor(CurveKind kind)
    {
        int index = (int)kind;
        return index >= 0 && index < curveTable.Length ? curveTable[index] : null;
    }

    // The Penner curves in their distance form, shared with the game's own easing toolkit: t runs 0
    // to 1, and the in-out curves take their progress in halves, 0 to 2.
    public static float QuadInBy(float s, float c, float t) { return c * t * t + s; }
    public static float QuadOutBy(float s, float c, float t) { return -c * t * (t - 2f) + s; }

    public static float QuadInOutBy(float s, float c, float u)
    {
        if (u < 1f)
            return c / 2f * u * u + s;
        u -= 1f;
        return -c / 2f * (u * (u - 2f) - 1f) + s;
    }

    public static float CubicInBy(float s, float c, float t) { return c * t * t * t + s; }

    public static float CubicOutBy(float s, float c, float t)
    {
        float u = t - 1f;
        return c * (u * u * u + 1f) + s;
    }

    public static float CubicInOutBy(float s, float c, float u)
    {
        if (u < 1f)
            return c / 2f * u * u * u + s;
        u -= 2f;
        return c / 2f * (u * u * u + 2f) + s;
    }

    public static float QuartInBy(float s, float c, float t) { return c * t * t * t * t + s; }

    public static float QuartOutBy(float s, float c, float t)
    {
        float u = t - 1f;
        return -c * (u * u * u * u - 1f) + s;
    }

    public static float QuartInOutBy(float s, float c, float u)
    {
        if (u < 1f)
            return c / 2f * u * u * u * u + s;
        u -= 2f;
        return -c / 2f * (u * u * u * u - 2f) + s;
    }

    public static float QuintInBy(float s, float c, float t) { return c * t * t * t * t * t + s; }

    public static float QuintOutBy(float s, float c, float t)
    {
        float u = t - 1f;
        return c * (u * u * u * u * u + 1f) + s;
    }

    public static float QuintInOutBy(float s, float c, float u)
    {
        if (u < 1f)
            return c / 2f * u * u * u * u * u + s;
        u -= 2f;
        return c / 2f * (u * u * u * u * u + 2f) + s;
    }

    public static float SineInBy(float s, float c, float t) { return -c * Mathf.Cos(t * kHalfPi) + c + s; }
    public static float SineOutBy(float s, float c, float t) { return c * Mathf.Sin(t * kHalfPi) + s; }
    public static float SineInOutBy(float s, float c, float t) { return -c / 2f * (Mathf.Cos(Mathf.PI * t) - 1f) + s; }
    public static float ExpoInBy(float s, float c, float t) { return c * Mathf.Pow(2f, 10f * (t - 1f)) + s; }
    public static float ExpoOutBy(float s, float c, float t) { return c * (1f - Mathf.Pow(2f, -10f * t)) + s; }

    public static float ExpoInOutBy(float s, float c, float u)
    {
        if (u < 1f)
            return c / 2f * Mathf.Pow(2f, 10f * (u - 1f)) + s;
        u -= 1f;
        return c / 2f * (2f - Mathf.Pow(2f, -10f * u)) + s;
    }

    public static float CircInBy(float s, float c, float t) { return -c * (Mathf.Sqrt(1f - t * t) - 1f) + s; }

    public static float CircOutBy(float s, float c, float t)
    {
        float u = t - 1f;
        return c * Mathf.Sqrt(1f - u * u) + s;
    }

    public static float CircInOutBy(float s, float c, float u)
    {
        if (u < 1f)
            return -c / 2f * (Mathf.Sqrt(1f - u * u) - 1f) + s;
        u -= 2f;
        return c / 2f * (Mathf.Sqrt(1f - u * u) + 1f) + s;
    }

    public static float QuadIn(float start, float end, float t) { return QuadInBy(start, end - start, t); }
    public static float QuadOut(float start, float end, float t) { return QuadOutBy(start, end - start, t); }
    public static float QuadInOut(float start, float end, float t) { return QuadInOutBy(start, end - start, t / 0.5f); }
    public static float CubicIn(float start, float end, float t) { return CubicInBy(start, end - start, t); }
    public static float CubicOut(float start, float end, float t) { return CubicOutBy(start, end - start, t); }
    public static float CubicInOut(float start, float end, float t)
    {
        return CubicInOutBy(start, end - start, t / 0.5f);
    }
    public static float QuartIn(float start, float end, float t) { return QuartInBy(start, end - start, t); }
    public static float QuartOut(float start, float end, float t) { return QuartOutBy(start, end - start, t); }
    public static float QuartInOut(float start, float end, float t)
    {
        return QuartInOutBy(start, end - start, t / 0.5f);
    }
    public static float QuintIn(float start, float end, float t) { return QuintInBy(start, end - start, t); }
    public static float QuintOut(float start, float end, float t) { return QuintOutBy(start, end - start, t); }
    public static float QuintInOut(float start, float end, float t)
    {
        return QuintInOutBy(start, end - start, t / 0.5f);
    }
    public static float SineIn(float start, float end, float t) { return SineInBy(start, end - start, t); }
    public static float SineOut(float start, float end, float t) { return SineOutBy(start, end - start, t); }
    public static float SineInOut(float start, float end, float t) { return SineInOutBy(start, end - start, t); }
    public static float ExpoIn(float start, float end, float t) { return ExpoInBy(start, end - start, t); }
    public static float ExpoOut(float start, float end, float t) { return ExpoOutBy(start, end - start, t); }
    public static float ExpoInOut(float start, float end, float t) { return ExpoInOutBy(start, end - start, t / 0.5f); }
    public static float CircIn(float start, float end, float t) { return CircInBy(start, end - start, t); }
    public static float CircOut(float start, float end, float t) { return CircOutBy(start, end - start, t); }
    public static float CircInOut(float start, float end, float t) { return CircInOutBy(start, end - start, t / 0.5f); }

    public static float Linear(float start, float end, float t) { return Mathf.Lerp(start, end, t); }

    public static float Wobble(float start, float end, float t)
    {
        t = Mathf.Clamp01(t);
        float w = (Mathf.Sin(t * Mathf.PI * (0.2f + 2.5f * t * t * t)) * Mathf.Pow(1f - t, 2.2f) + t) *
                  (1f + 1.2f * (1f - t));
        return start + (end - start) * w;
    }

    public static float BounceIn(float start, float end, float t)
    {
        float c = end - start;
        return c - BounceOut(0f, c, 1f - t) + start;
    }

    public static float BounceOut(float start, float end, float t)
    {
        float c = end - start;
        if (t < 1f / 2.75f)
            return c * (7.5625f * t * t) + start;
        if (t < 2f / 2.75f)
        {
            float u = t - 1.5f / 2.75f;
            return c * (7.5625f * u * u + 0.75f) + start;
        }
        if (t < 2.5 / 2.75)
        {
            float u = t - 2.25f / 2.75f;
            return c * (7.5625f * u * u + 0.9375f) + start;
        }
        float v = t - 2.625f / 2.75f;
        return c * (7.5625f * v * v + 0.984375f) + start;
    }

    public static float BounceInOut(float start, float end, float t)
    {
        float c = end - start;
        if (t < 0.5f)
            return BounceIn(0f, c, t * 2f) * 0.5f + start;
        return BounceOut(0f, c, t * 2f - 1f) * 0.5f + c * 0.5f + start;
    }

    public static float BackIn(float start, float end, float t)
    {
        return (end - start) * t * t * ((kBack + 1f) * t - kBack) + start;
    }

    public static float BackOut(float start, float end, float t)
    {
        float u = t - 1f;
        return (end - start) * (u * u * ((kBack + 1f) * u + kBack) + 1f) + start;
    }

    public static float BackInOut(float start, float end, float t)
    {
        float c = end - start;
        float u = t / 0.5f;
        if (u < 1f)
            return c / 2f * (u * u * ((kBackInOut + 1f) * u - kBackInOut)) + start;
        u -= 2f;
        return c / 2f * (u * u * ((kBackInOut + 1f) * u + kBackInOut) + 2f) + start;
    }

    // The published elastic equations never raise the amplitude above c here, so the phase is
    // always a quarter period.
    static float ElasticWave(float c, float exponent, float u)
    {
        return c * Mathf.Pow(2f, exponent) * Mathf.Sin((u - kElasticPeriod / 4f) * kTwoPi / kElasticPeriod);
    }

    public static float ElasticIn(float start, float end, float t)
    {
        if (t == 0f)
            return start;
        float c = end - start;
        if (t == 1f)
            return start + c;
        float u = t - 1f;
        return -ElasticWave(c, 10f * u, u) + start;
    }

    public static float ElasticOut(float start, float end, float t)
    {
        if (t == 0f)
            return start;
        float c = end - start;
        if (t == 1f)
            return start + c;
        return ElasticWave(c, -10f * t, t) + c + start;
    }

    public static float ElasticInOut(float start, float end, float t)
    {
        if (t == 0f)
            return start;
        float c = end - start;
        float u = t / 0.5f;
        if (u == 2f)
            return start + c;
        float v = u - 1f;
        if (u < 1f)
            return -0.5f * ElasticWave(c, 10f * v, v) + start;
        return ElasticWave(c, -10f * v, v) * 0.5f + c + start;
    }

    // Angles in degrees: the interpolation goes the short way round the circle. Neither t nor the
    // result is clamped or wrapped.
    public static float WrapAngleLerp(float start, float end, float t)
    {
        if (end - start < -180f)
            return start + ((360f - start) + end) * t;
        if (end - start > 180f)
            return start - ((360f - end) + start) * t;
        return start + (end - start) * t;
    }

    // A quick kick in the sign of the amplitude that overshoots back and dies out well before t = 1.
    public static float ImpulseCurve(float amplitude, float t)
    {
        if (t == 0f || t == 1f)
            return 0f;
        return amplitude * Mathf.Pow(2f, -10f * t) * Mathf.Sin(t * kTwoPi / kElasticPeriod);
    }
}
