// The envelope on the material's cutoff.
public class ShaderFloatEnvelopeB : ShaderFloatEnvelope
{
    protected override string PropertyName
    {
        get {
            return "_Cutoff";
        }
    }
}
