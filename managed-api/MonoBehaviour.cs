namespace VarurIzorov
{
    // The base of script components; the engine calls their messages by name.
    public class MonoBehaviour : Behaviour
    {
    }
}
