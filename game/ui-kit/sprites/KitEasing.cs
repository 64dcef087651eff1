using VarurIzorov;

// Robert Penner's easing equations and a spring, each (t elapsed, b start, c change, d duration).
public abstract partial class KitAnimation
{
    public enum EASING_TYPE
    {
        Linear = 0,
        BackIn,
        BackOut,
        BackInOut,
        BackOutIn,
        BounceIn,
        BounceOut,
        BounceInOut,
        BounceOutIn,
        CircularIn,
        CircularOut,
        CircularInOut,
        CircularOutIn,
        CubicIn,
        CubicOut,
        CubicInOut,
        CubicOutIn,
        ElasticIn,
        ElasticOut,
        ElasticInOut,
        ElasticOutIn,
        ExponentialIn,
        ExponentialOut,
        ExponentialInOut,
        ExponentialOutIn,
        QuadraticIn,
        QuadraticOut,
        QuadraticInOut,
        QuadraticOutIn,
        QuarticIn,
        QuarticOut,
        QuarticInOut,
        QuarticOutIn,
        QuinticIn,
        QuinticOut,
        QuinticInOut,
        QuinticOutIn,
        SinusoidalIn,
        SinusoidalOut,
        SinusoidalInOut,
        SinusoidalOutIn,
        Spring,
    }

    const float Pi = 3.1415927f;
    const float HalfPi = 1.5707964f;
    const float BackOvershoot = 1.70158f;

    // One table for the kinds in their order; a value outside it eases linearly.
    static readonly Interpolator[] s_Interpolators = {
        Linear,           BackIn,       BackOut,       BackInOut,       BackOutIn,       BounceIn,
        BounceOut,        BounceInOut,  BounceOutIn,   CircularIn,      CircularOut,     CircularInOut,
        CircularOutIn,    CubicIn,      CubicOut,      CubicInOut,      CubicOutIn,      ElasticIn,
        ElasticOut,       ElasticInOut, ElasticOutIn,  ExponentialIn,   ExponentialOut,  ExponentialInOut,
        ExponentialOutIn, QuadraticIn,  QuadraticOut,  QuadraticInOut,  QuadraticOutIn,  QuarticIn,
        QuarticOut,       QuarticInOut, QuarticOutIn,  QuinticIn,       QuinticOut,      QuinticInOut,
        QuinticOutIn,     SinusoidalIn, SinusoidalOut, SinusoidalInOut, SinusoidalOutIn, Spring,
    };

    public static Interpolator GetInterpolator(EASING_TYPE type)
    {
        int index = (int)type;
        return index >= 0 && index < s_Interpolators.Length ? s_Interpolators[index] : s_Interpolators[0];
    }

    // The out-in form of a family: its out curve to the middle, its in curve after.
    static float OutIn(Interpolator outCurve, Interpolator inCurve, float t, float b, float c, float d)
    {
        return t < d / 2 ? outCurve(2 * t, b, c / 2, d) : inCurve(2 * t - d, b + c / 2, c / 2, d);
    }

    public static float Linear(float t, float b, float c, float d) { return c * t / d + b; }

    public static float QuadraticIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return c * u * u + b;
    }
    public static float QuadraticOut(float t, float b, float c, float d)
    {
        float u = t / d;
        return -c * u * (u - 2) + b;
    }
    public static float QuadraticInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2);
        if (h < 1)
            return c / 2 * h * h + b;
        h -= 1;
        return -c / 2 * (h * (h - 2) - 1) + b;
    }
    public static float QuadraticOutIn(float t, float b, float c, float d)
    {
        return OutIn(QuadraticOut, QuadraticIn, t, b, c, d);
    }

    public static float CubicIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return c * u * u * u + b;
    }
    public static float CubicOut(float t, float b, float c, float d)
    {
        float v = t / d - 1;
        return c * (v * v * v + 1) + b;
    }
    public static float CubicInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2);
        if (h < 1)
            return c / 2 * h * h * h + b;
        h -= 2;
        return c / 2 * (h * h * h + 2) + b;
    }
    public static float CubicOutIn(float t, float b, float c, float d) { return OutIn(CubicOut, CubicIn, t, b, c, d); }

    public static float QuarticIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return c * u * u * u * u + b;
    }
    public static float QuarticOut(float t, float b, float c, float d)
    {
        float v = t / d - 1;
        return -c * (v * v * v * v - 1) + b;
    }
    public static float QuarticInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2);
        if (h < 1)
            return c / 2 * h * h * h * h + b;
        h -= 2;
        return -c / 2 * (h * h * h * h - 2) + b;
    }
    public static float QuarticOutIn(float t, float b, float c, float d)
    {
        return OutIn(QuarticOut, QuarticIn, t, b, c, d);
    }

    public static float QuinticIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return c * u * u * u * u * u + b;
    }
    public static float QuinticOut(float t, float b, float c, float d)
    {
        float v = t / d - 1;
        return c * (v * v * v * v * v + 1) + b;
    }
    public static float QuinticInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2);
        if (h < 1)
            return c / 2 * h * h * h * h * h + b;
        h -= 2;
        return c / 2 * (h * h * h * h * h + 2) + b;
    }
    public static float QuinticOutIn(float t, float b, float c, float d)
    {
        return OutIn(QuinticOut, QuinticIn, t, b, c, d);
    }

    public static float SinusoidalIn(float t, float b, float c, float d)
    {
        return -c * Mathf.Cos(t / d * HalfPi) + c + b;
    }
    public static float SinusoidalOut(float t, float b, float c, float d) { return c * Mathf.Sin(t / d * HalfPi) + b; }
    public static float SinusoidalInOut(float t, float b, float c, float d)
    {
        return -c / 2 * (Mathf.Cos(Pi * t / d) - 1) + b;
    }
    public static float SinusoidalOutIn(float t, float b, float c, float d)
    {
        return OutIn(SinusoidalOut, SinusoidalIn, t, b, c, d);
    }

    public static float ExponentialIn(float t, float b, float c, float d)
    {
        return c * Mathf.Pow(2, 10 * (t / d - 1)) + b;
    }
    public static float ExponentialOut(float t, float b, float c, float d)
    {
        return c * (1 - Mathf.Pow(2, -10 * t / d)) + b;
    }
    public static float ExponentialInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2);
        if (h < 1)
            return c / 2 * Mathf.Pow(2, 10 * (h - 1)) + b;
        return c / 2 * (2 - Mathf.Pow(2, -10 * (h - 1))) + b;
    }
    public static float ExponentialOutIn(float t, float b, float c, float d)
    {
        return OutIn(ExponentialOut, ExponentialIn, t, b, c, d);
    }

    public static float CircularIn(float t, float b, float c, float d)
    {
        float u = t / d;
        return -c * (Mathf.Sqrt(1 - u * u) - 1) + b;
    }
    public static float CircularOut(float t, float b, float c, float d)
    {
        float v = t / d - 1;
        return c * Mathf.Sqrt(1 - v * v) + b;
    }
    public static float CircularInOut(float t, float b, float c, float d)
    {
        float h = t / (d / 2);
        if (h < 1)
            return -c / 2 * (Mathf.Sqrt(1 - h * h) - 1) + b;
        h -= 2;
        return c / 2 * (Mathf.Sqrt(1 - h * h) + 1) + b;
    }
    public static float CircularOutIn(float t, float b, float c, float d)
    {
        return OutIn(CircularOut, CircularIn, t, b, c, d);
    }

    public static float ElasticIn(float t, float b, float c, float d) { return ElasticIn(t, b, c, d, 0, 0.3f * d); }
    public static float ElasticOut(float t, float b, float c, float d) { return ElasticOut(t, b, c, d, 0, 0.3f * d); }
    public static float ElasticInOut(float t, float b, float c, float d)
    {
        return ElasticInOut(t, b, c, d, 0, 0.3f * 1.5f * d);
    }
    public static float ElasticOutIn(float t, float b, float c, float d)
    {
        return ElasticOutIn(t, b, c, d, 0, 0.3f * d);
    }

    static float ElasticPhase(float c, ref float a, float p)
    {
        if (a < Mathf.Abs(c))
        {
            a = c;
            return p / 4;
        }
        return p / TwoPi * Mathf.Asin(c / a);
    }

    public static float ElasticIn(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0 || c == 0)
            return b;
        float u = t / d;
        if (u == 1)
            return b + c;
        float s = ElasticPhase(c, ref a, p), v = u - 1;
        return -(a * Mathf.Pow(2, 10 * v) * Mathf.Sin((v * d - s) * TwoPi / p)) + b;
    }

    public static float ElasticOut(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0 || c == 0)
            return b;
        float u = t / d;
        if (u == 1)
            return b + c;
        float s = ElasticPhase(c, ref a, p);
        return a * Mathf.Pow(2, -10 * u) * Mathf.Sin((u * d - s) * TwoPi / p) + c + b;
    }

    public static float ElasticInOut(float t, float b, float c, float d, float a, float p)
    {
        if (t == 0 || c == 0)
            return b;
        float h = t / (d / 2);
        if (h == 2)
            return b + c;
        float s = ElasticPhase(c, ref a, p), v = h - 1;
        if (h < 1)
            return -0.5f * (a * Mathf.Pow(2, 10 * v) * Mathf.Sin((v * d - s) * TwoPi / p)) + b;
        return a * Mathf.Pow(2, -10 * v) * Mathf.Sin((v * d - s) * TwoPi / p) * 0.5f + c + b;
    }

    public static float ElasticOutIn(float t, float b, float c, float d, float a, float p)
    {
        return t < d / 2 ? ElasticOut(2 * t, b, c / 2, d, a, p) : ElasticIn(2 * t - d, b + c / 2, c / 2, d, a, p);
    }

    public static float BackIn(float t, float b, float c, float d) { return BackIn(t, b, c, d, BackOvershoot); }
    public static float BackOut(float t, float b, float c, float d) { return BackOut(t, b, c, d, BackOvershoot); }
    public static float BackInOut(float t, float b, float c, float d) { return BackInOut(t, b, c, d, BackOvershoot); }
    public static float BackOutIn(float t, float b, float c, float d) { return BackOutIn(t, b, c, d, BackOvershoot); }

    public static float BackIn(float t, float b, float c, float d, float s)
    {
        float u = t / d;
        return c * u * u * ((s + 1) * u - s) + b;
    }

    public static float BackOut(float t, float b, float c, float d, float s)
    {
        float v = t / d - 1;
        return c * (v * v * ((s + 1) * v + s) + 1) + b;
    }

    public static float BackInOut(float t, float b, float c, float d, float s)
    {
        float s2 = s * 1.525f, h = t / (d / 2);
        if (h < 1)
            return c / 2 * (h * h * ((s2 + 1) * h - s2)) + b;
        h -= 2;
        return c / 2 * (h * h * ((s2 + 1) * h + s2) + 2) + b;
    }

    public static float BackOutIn(float t, float b, float c, float d, float s)
    {
        return t < d / 2 ? BackOut(2 * t, b, c / 2, d, s) : BackIn(2 * t - d, b + c / 2, c / 2, d, s);
    }

    public static float BounceOut(float t, float b, float c, float d)
    {
        float u = t / d;
        if (u < 0.36363637f)
            return c * 7.5625f * u * u + b;
        if (u < 0.72727275f)
        {
            float v = u - 0.54545456f;
            return c * (7.5625f * v * v + 0.75f) + b;
        }
        if (u < 0.90909094f)
        {
            float v = u - 0.8181818f;
            return c * (7.5625f * v * v + 0.9375f) + b;
        }
        float w = u - 0.95454544f;
        return c * (7.5625f * w * w + 0.984375f) + b;
    }

    public static float BounceIn(float t, float b, float c, float d) { return c - BounceOut(d - t, 0, c, d) + b; }
    public static float BounceInOut(float t, float b, float c, float d)
    {
        if (t < d / 2)
            return BounceIn(2 * t, 0, c, d) * 0.5f + b;
        return BounceOut(2 * t - d, 0, c, d) * 0.5f + c * 0.5f + b;
    }
    public static float BounceOutIn(float t, float b, float c, float d)
    {
        return OutIn(BounceOut, BounceIn, t, b, c, d);
    }

    // Overshoots the end and settles on it at t = d.
    public static float Spring(float t, float b, float c, float d)
    {
        float x = Mathf.Clamp01(t / d);
        x = (Mathf.Sin(x * Pi * (0.2f + 2.5f * x * x * x)) * Mathf.Pow(1 - x, 2.2f) + x) * (1 + 1.2f * (1 - x));
        return b + c * x;
    }
}
