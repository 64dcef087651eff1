using VarurIzorov;
using Guid = Pathfinding.Util.Guid;

namespace Pathfinding
{
    // Carries an identifier as text, unique among the scene's holders.
    public class UniqueIdHolder : MonoBehaviour
    {
        public string uniqueId;

        public string UniqueId
        {
            get {
                return uniqueId;
            }
        }

        void Awake() { EnsureUniqueId(); }

        public void EnsureUniqueId()
        {
            if (string.IsNullOrEmpty(uniqueId))
            {
                TakeNewId();
                return;
            }
            foreach (Object found in FindObjectsOfType(typeof(UniqueIdHolder)))
            {
                var other = (UniqueIdHolder)found;
                if (other != this && string.CompareOrdinal(other.uniqueId, uniqueId) == 0)
                {
                    TakeNewId();
                    return;
                }
            }
        }

        void TakeNewId()
        {
            uniqueId = Guid.NewGuid().ToString();
            Debug.Log("Gave the holder a new identifier " + uniqueId);
        }
    }
}
