using VarurIzorov;

// The regatta's boat. Its owner sails it round a circle about the origin and its view carries the
// transform to the others; a client logs the first places it sees the boat at and, once the boat
// has moved, hails the regatta through the server, which runs the call, relays it to the other
// clients and keeps it for those who join later.
public class RegattaBoat : MonoBehaviour
{
    public const float CourseRadius = 4;
    public float degreesPerSecond = 60;
    const int PlacesLogged = 10;
    int m_PlacesSeen;
    Vector3 m_LastPlace;
    // The prefab in the main data's assets runs its scripts and would be drawn too; it is stored
    // with its hull hidden, and only a network instantiation's copy shows it and sails.
    bool m_OnTheWater;

    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        GameLog.Log("The boat of player " + info.sender + " is on the water");
        m_LastPlace = transform.position;
        m_OnTheWater = true;
        renderer.enabled = true;
    }

    void Update()
    {
        if (!m_OnTheWater)
            return;
        if (networkView.isMine)
        {
            float angle = Time.time * degreesPerSecond * Mathf.Deg2Rad;
            transform.position = new Vector3(Mathf.Cos(angle), 0, Mathf.Sin(angle)) * CourseRadius;
            transform.rotation = Quaternion.Euler(0, -Time.time * degreesPerSecond, 0);
            return;
        }
        if ((transform.position - m_LastPlace).sqrMagnitude < 1e-6f || m_PlacesSeen == PlacesLogged)
            return;
        m_LastPlace = transform.position;
        ++m_PlacesSeen;
        GameLog.Log(string.Format("The boat is at {0:F3} {1:F3} {2:F3}", m_LastPlace.x, m_LastPlace.y, m_LastPlace.z));
        if (m_PlacesSeen == 2 && Network.isClient)
            networkView.SendRPC("Hail", RPCMode.OthersBuffered, int.Parse(Network.player.ToString()));
    }

    [RPC]
    void Hail(int sailor, NetworkMessageInfo info)
    {
        GameLog.Log("Player " + sailor + " hails the regatta (sent by " + info.sender + ")");
    }
}
