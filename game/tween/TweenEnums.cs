// What happens at the end of a pass.
public enum RepeatMode
{
    Once = 0,
    Restart = 1,
    BackAndForth = 2,
}

// The easing curves. Impulse selects no curve function: the impulse kind computes its own.
public enum CurveKind
{
    QuadIn = 0,
    QuadOut = 1,
    QuadInOut = 2,
    CubicIn = 3,
    CubicOut = 4,
    CubicInOut = 5,
    QuartIn = 6,
    QuartOut = 7,
    QuartInOut = 8,
    QuintIn = 9,
    QuintOut = 10,
    QuintInOut = 11,
    SineIn = 12,
    SineOut = 13,
    SineInOut = 14,
    ExpoIn = 15,
    ExpoOut = 16,
    ExpoInOut = 17,
    CircIn = 18,
    CircOut = 19,
    CircInOut = 20,
    Linear = 21,
    Wobble = 22,
    BounceIn = 23,
    BounceOut = 24,
    BounceInOut = 25,
    BackIn = 26,
    BackOut = 27,
    BackInOut = 28,
    ElasticIn = 29,
    ElasticOut = 30,
    ElasticInOut = 31,
    Impulse = 32,
}

// The colour properties of a material that a tint drives; a member's name is the property's name.
public enum ColorSlot
{
    _Color = 0,
    _SpecColor = 1,
    _Emission = 2,
    _ReflectColor = 3,
}
