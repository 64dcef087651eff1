using VarurIzorov;

// The local player's character: the one figure the touch screen steers. Its movement, attacks,
// combo counter and fever, vitals, damage rules and items are in the other files of this folder.
public partial class PlayerCharacterController : ActorController
{
    public StageRunRecord runRecord = new StageRunRecord();
    public bool holdLock;
    public float moveSendInterval = 0.5f;
    public float moveSendIntervalMode2 = 0.3f;

    // The position report while a push moves the character: every interval, or at once when forced.
    public void ReportPushPosition(float timer, bool force)
    {
        float interval = IsPlayMode2() ? moveSendIntervalMode2 : moveSendInterval;
        if ((timer < interval && !force) || IsLocalCombat() || NetManager.Instance == null)
            return;
        NetManager.Instance.SendTurn((uint)actorId, transform.position, transform.rotation);
    }

    public void Teleport(Vector3 position)
    {
        state = ActorState.Idle;
        savedPosition = position;
        transform.position = position;
    }
}
