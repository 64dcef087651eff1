namespace VarurIzorov
{
    // What a coroutine yields to tell the engine when to take its next step.
    public class YieldInstruction
    {
    }

    public sealed class WaitForSeconds : YieldInstruction
    {
#pragma warning disable 414 // read by the engine
        float m_Seconds;
#pragma warning restore 414

        public WaitForSeconds(float seconds) { m_Seconds = seconds; }
    }

    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }

    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }
}
