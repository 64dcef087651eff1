using VarurIzorov;

public delegate void TriggerRelayHandler(Collider other);

// A trigger volume that tells its subscribers who entered it and, in mode 1, who stays in it, at
// most once an interval.
public class TriggerRelay : MonoBehaviour
{
    TriggerRelayHandler handlers;
    public int mode;
    public float interval = 0.4f;
    public float timer;

    public event TriggerRelayHandler triggered
    {
        add { handlers = (TriggerRelayHandler)System.Delegate.Combine(handlers, value); }
        remove { handlers = (TriggerRelayHandler)System.Delegate.Remove(handlers, value); }
    }

    public void OnTriggerEnter(Collider other)
    {
        if (handlers != null)
            handlers(other);
        timer = 0f;
    }

    public void OnTriggerStay(Collider other)
    {
        if (handlers == null || mode != 1)
            return;
        if (timer >= interval)
        {
            handlers(other);
            timer = 0f;
        }
        timer += Time.deltaTime;
    }
}
