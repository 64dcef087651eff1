namespace Pathfinding
{
    // A step after the search that turns a path's nodes into points or changes its points. Higher
    // priorities run earlier.
    public interface IPathPostProcessor
    {
        int Priority { get; set; }

        PathDataFlags AcceptedData { get; }

        PathDataFlags ProducedData { get; }

        void ProcessSearchResult(Path path);

        void Process(Path path, PathDataFlags handedOver);

        void PreProcess(Path path);
    }
}
