// The timed destroy whose lifetime the prefab always sets.
public class TimedDestroyNoDefault : TimedDestroy
{
    public TimedDestroyNoDefault() { lifetime = 0; }
}
