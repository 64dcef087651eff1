namespace VarurIzorov
{
    // The base of script classes that are assets rather than components.
    public class ScriptableObject : Object
    {
    }
}
