using VarurIzorov;

// Walks its navigation agent between two points and back, for ever.
public class HarbourWalker : MonoBehaviour
{
    public Vector3 pointA;
    public Vector3 pointB;
    // How near a point counts as there.
    public float arrival = 0.5f;

    NavMeshAgent agent;
    bool towardB = true;

    void Start()
    {
        agent = GetComponent<NavMeshAgent>();
        if (agent != null)
            agent.SetDestination(pointB);
    }

    void Update()
    {
        if (agent == null || agent.pathPending || agent.remainingDistance > arrival)
            return;
        towardB = !towardB;
        agent.SetDestination(towardB ? pointB : pointA);
    }
}
