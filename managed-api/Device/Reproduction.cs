namespace VarurIzorovInternal
{
    public sealed partial class Reproduction
    {
    }
}
