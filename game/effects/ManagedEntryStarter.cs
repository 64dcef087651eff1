using VarurIzorov;

// A hit places the prefab at the first contact, standing on its normal, and reports the hit and
// where it happened in the impacts entry, the second report in red.
public class ManagedEntryStarter : MonoBehaviour
{
    public const string EntryName = "Impacts";
    public const string HitText = "Hit";
    public const string HitAtText = "Hit at ";

    public GameObject prefab;

    void OnCollisionEnter(Collision collision)
    {
        ContactPoint[] contacts = collision.contacts;
        if (contacts.Length == 0)
            return;
        ContactPoint contact = contacts[0];
        if (prefab != null)
            Instantiate(prefab, contact.point, Quaternion.FromToRotation(Vector3.up, contact.normal));
        INamedEntries manager = NamedEntries.Find();
        if (manager == null)
            return;
        manager.Spawn(EntryName, HitText);
        manager.Spawn(EntryName, HitAtText + contact.point, new Color(1, 0, 0, 1));
    }
}
