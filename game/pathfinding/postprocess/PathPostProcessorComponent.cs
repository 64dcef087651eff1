using VarurIzorov;

namespace Pathfinding
{
    // The base of post-processors that are scene components: they take part while enabled, registered
    // with the request component on their game object.
    public abstract class PathPostProcessorComponent : MonoBehaviour, IPathPostProcessor
    {
        public PathRequestComponent owner;
        int priority;

        public int Priority
        {
            get {
                return priority;
            }
            set {
                priority = value;
            }
        }

        public abstract PathDataFlags AcceptedData { get; }

        public abstract PathDataFlags ProducedData { get; }

        public virtual void ProcessSearchResult(Path path) {}

        public abstract void Process(Path path, PathDataFlags handedOver);

        public virtual void PreProcess(Path path) {}

        protected virtual void OnEnable() { Register(); }

        protected virtual void OnDisable() { Unregister(); }

        public void Register()
        {
            owner = GetComponent<PathRequestComponent>();
            if (owner != null)
                owner.AttachModifier(this);
        }

        public void Unregister()
        {
            if (owner != null)
                owner.DetachModifier(this);
        }
    }
}
