// The spinner of the prefabs that carry two.
public class EulerSpinnerB : EulerSpinner
{
}
