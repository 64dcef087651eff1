using System.Collections;
using VarurIzorov;

// A button whose fire loads a scene, after its loading panel has come in when it has one.
public class UISceneLoadButton : UIButton
{
    public string sceneName;
    public UIPanelBase loadingPanel;

    public new static UISceneLoadButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public new static UISceneLoadButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UISceneLoadButton>(name, position, rotation);
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        base.ReactToPointer(ref ptr);
        if (!FiredBy(ref ptr))
            return;
        var switcher = loadingPanel == null ? null : loadingPanel.ParentContainer as UIPanelSwitcher;
        // A loading panel its switcher already shows runs no transition to wait for: a callback
        // left on it would load the scene at some later, unrelated transition.
        if (loadingPanel == null ||
            (switcher != null && switcher.CurrentPanel == loadingPanel && !loadingPanel.IsRunningTransition))
        {
            Invoke("BeginLoad", fireDelay);
            return;
        }
        loadingPanel.AddTransitionDoneCallback(OnLoadingPanelShown);
        if (switcher != null)
            switcher.ShowPanel(loadingPanel);
        else
            loadingPanel.RunTransition((int)PanelTransitionKind.ShowForward);
    }

    void BeginLoad() { StartCoroutine(LoadSceneNextFrame()); }

    void OnLoadingPanelShown(UIPanelBase panel, KitTransition transition) { StartCoroutine(LoadSceneNextFrame()); }

    IEnumerator LoadSceneNextFrame()
    {
        yield return null;
        Application.LoadLevel(sceneName);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var button = s as UISceneLoadButton;
        if (button == null || (flags & (int)CopyParts.Options) == 0)
            return;
        sceneName = button.sceneName;
        loadingPanel = button.loadingPanel;
    }
}
