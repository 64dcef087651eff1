namespace qirn.Game
{
    // A message without fields: its payload is empty, and any payload reads as one.
    public class EmptyMessage
    {
    }
}
