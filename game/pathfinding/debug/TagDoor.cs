using VarurIzorov;

namespace Pathfinding
{
    // A door that gives the nodes under it one tag when open and another when closed, so that paths
    // through it can be allowed or forbidden by tag.
    public class TagDoor : MonoBehaviour
    {
        public bool isOpen;
        public int tagWhenOpen = 1;
        public int tagWhenClosed = 1;
        public Bounds doorBounds;

        void Start()
        {
            var doorCollider = GetComponent<Collider>();
            if (doorCollider != null)
                doorBounds = doorCollider.bounds;
            SetState(isOpen);
        }

        public void Toggle() { SetState(!isOpen); }

        // Tags are 5 bits: a larger one is refused with an error and nothing changes.
        public void SetState(bool open)
        {
            int tag = open ? tagWhenOpen : tagWhenClosed;
            if (tag >= 32)
            {
                Debug.LogError("The door's tag " + tag + " is not below 32; the door keeps its nodes as they are");
                return;
            }
            isOpen = open;
            if (PathfindingEngine.HasInstance)
                PathfindingEngine.instance.RequestGraphUpdate(
                    new GraphUpdateRequest(doorBounds) { changeTag = true, newTag = tag });
        }
    }
}
