namespace Pathfinding
{
    // A graph kind that applies a graph update to the nodes in the update's region.
    public interface IAreaUpdatable
    {
        void ApplyAreaUpdate(GraphUpdateRequest request);
    }
}
