namespace VarurIzorov
{
    public sealed class GameObject : Object
    {
    }
}
