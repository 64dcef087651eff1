// An actor that needs the base's hit bookkeeping and none of its start-up work.
public class InertActor : ActorController
{
    public override void InitActor() {}

    public override void HideEffects(object unused) {}
}
