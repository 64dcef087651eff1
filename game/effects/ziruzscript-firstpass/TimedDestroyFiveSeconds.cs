// The timed destroy of the prefabs that live five seconds.
public class TimedDestroyFiveSeconds : TimedDestroy
{
}
