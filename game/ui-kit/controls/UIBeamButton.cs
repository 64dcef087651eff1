using VarurIzorov;

// The on-screen button of the UI manager's beam pointer.
public class UIBeamButton : UIButton
{
    public new static UIBeamButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public new static UIBeamButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIBeamButton>(name, position, rotation);
    }

    // Held while the button is pressed, or one poll's press on the fire event.
    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (wasDestroyed)
            return;
        if (isEnabled && !hidden && UIManager.Exists)
        {
            if (fireWhileHeld)
                UIManager.Instance.BeamPressState = CurrentState == (int)ButtonState.Pressed ? 2 : 0;
            else if (ptr.eventKind == fireOn)
                UIManager.Instance.BeamPressState = 1;
        }
        base.ReactToPointer(ref ptr);
    }
}
