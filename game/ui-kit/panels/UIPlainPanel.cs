using VarurIzorov;

// A page that only shows and hides.
public class UIPlainPanel : UIPanelBase
{
    public KitTransitionList transitionSet = new KitTransitionList(new[] {
        new KitTransition(TransitionNames[0]),
        new KitTransition(TransitionNames[1]),
        new KitTransition(TransitionNames[2]),
        new KitTransition(TransitionNames[3]),
    });

    public override KitTransitionList TransitionSet
    {
        get {
            return transitionSet;
        }
    }

    public static UIPlainPanel Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIPlainPanel Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIPlainPanel>(name, position, rotation);
    }
}
