namespace VarurIzorov
{
    public partial class Behaviour : Component
    {
    }
}
