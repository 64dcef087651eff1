// Interpolation functions of one shape, (start, end, t) with t from 0 to 1; the pushes step through
// their distance with EaseOutQuad. The maths is the tween engine's curves, so one implementation
// serves both.
public static class EaseMath
{
    public static float Linear(float start, float end, float t) { return TweenEngine.Linear(start, end, t); }
    public static float AngleLerp(float start, float end, float t) { return TweenEngine.WrapAngleLerp(start, end, t); }
    public static float Spring(float start, float end, float t) { return TweenEngine.Wobble(start, end, t); }
    public static float EaseInQuad(float start, float end, float t) { return TweenEngine.QuadIn(start, end, t); }
    public static float EaseOutQuad(float start, float end, float t) { return TweenEngine.QuadOut(start, end, t); }
    public static float EaseInOutQuad(float start, float end, float t) { return TweenEngine.QuadInOut(start, end, t); }
    public static float EaseInCubic(float start, float end, float t) { return TweenEngine.CubicIn(start, end, t); }
    public static float EaseOutCubic(float start, float end, float t) { return TweenEngine.CubicOut(start, end, t); }
    public static float EaseInOutCubic(float start, float end, float t)
    {
        return TweenEngine.CubicInOut(start, end, t);
    }
    public static float EaseInQuart(float start, float end, float t) { return TweenEngine.QuartIn(start, end, t); }
    public static float EaseOutQuart(float start, float end, float t) { return TweenEngine.QuartOut(start, end, t); }
    public static float EaseInOutQuart(float start, float end, float t)
    {
        return TweenEngine.QuartInOut(start, end, t);
    }
    public static float EaseInQuint(float start, float end, float t) { return TweenEngine.QuintIn(start, end, t); }
    public static float EaseOutQuint(float start, float end, float t) { return TweenEngine.QuintOut(start, end, t); }
    public static float EaseInOutQuint(float start, float end, float t)
    {
        return TweenEngine.QuintInOut(start, end, t);
    }
    public static float EaseInSine(float start, float end, float t) { return TweenEngine.SineIn(start, end, t); }
    public static float EaseOutSine(float start, float end, float t) { return TweenEngine.SineOut(start, end, t); }
    public static float EaseInOutSine(float start, float end, float t) { return TweenEngine.SineInOut(start, end, t); }
    public static float EaseInExpo(float start, float end, float t) { return TweenEngine.ExpoIn(start, end, t); }
    public static float EaseOutExpo(float start, float end, float t) { return TweenEngine.ExpoOut(start, end, t); }
    public static float EaseInOutExpo(float start, float end, float t) { return TweenEngine.ExpoInOut(start, end, t); }
    public static float EaseInCirc(float start, float end, float t) { return TweenEngine.CircIn(start, end, t); }
    public static float EaseOutCirc(float start, float end, float t) { return TweenEngine.CircOut(start, end, t); }
    public static float EaseInOutCirc(float start, float end, float t) { return TweenEngine.CircInOut(start, end, t); }
    public static float EaseInBounce(float start, float end, float t) { return TweenEngine.BounceIn(start, end, t); }
    public static float EaseOutBounce(float start, float end, float t) { return TweenEngine.BounceOut(start, end, t); }
    public static float EaseInOutBounce(float start, float end, float t)
    {
        return TweenEngine.BounceInOut(start, end, t);
    }
    public static float EaseInBack(float start, float end, float t) { return TweenEngine.BackIn(start, end, t); }
    public static float EaseOutBack(float start, float end, float t) { return TweenEngine.BackOut(start, end, t); }
    public static float EaseInOutBack(float start, float end, float t) { return TweenEngine.BackInOut(start, end, t); }
    public static float EaseInElastic(float start, float end, float t) { return TweenEngine.ElasticIn(start, end, t); }
    public static float EaseOutElastic(float start, float end, float t)
    {
        return TweenEngine.ElasticOut(start, end, t);
    }
    public static float EaseInOutElastic(float start, float end, float t)
    {
        return TweenEngine.ElasticInOut(start, end, t);
    }
    public static float Punch(float amplitude, float t) { return TweenEngine.ImpulseCurve(amplitude, t); }
}
