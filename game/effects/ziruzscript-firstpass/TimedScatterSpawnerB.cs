// The scatter spawner that always spawns at least one.
public class TimedScatterSpawnerB : TimedScatterSpawner
{
    protected override void Start()
    {
        if (count < 1)
            count = 1;
        base.Start();
    }
}
