// The turn of RotateDistortEffect over a wider radius.
public class RotateDistortWideEffect : RotateDistortEffect
{
    public RotateDistortWideEffect()
    {
        radiusX = 0.4f;
        radiusY = 0.4f;
    }
}
