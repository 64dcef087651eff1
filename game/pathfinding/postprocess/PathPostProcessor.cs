namespace Pathfinding
{
    // The base of post-processors that are plain objects: they always run.
    public abstract class PathPostProcessor : IPathPostProcessor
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

        public void Attach(PathRequestComponent component)
        {
            owner = component;
            if (component != null)
                component.AttachModifier(this);
        }

        public void Detach(PathRequestComponent component)
        {
            if (component != null)
                component.DetachModifier(this);
        }
    }
}
