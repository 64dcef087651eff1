using VarurIzorov;

// The shell's messages to "QuelloniOSListener" about the services' exit pop-ups, the terms of
// service and the first full-screen banner, turned into the manager's flags and calls.
public class QuellonEventListener : MonoBehaviour
{
    // The terms view was shown in this run: a later pass does not end the terms step.
    static bool termsShown;

    void Awake() { DontDestroyOnLoad(gameObject); }

    void GoExitQuellon(string unused)
    {
        if (QuellonManager.sound != null)
            QuellonManager.sound.MuteAll();
        Application.Quit();
    }

    void OnProfileShow(string unused)
    {
        termsShown = true;
        GameLog.Log("QuellonEventListener: the terms of service are shown");
    }

    void OnProfilePass(string unused)
    {
        if (termsShown)
        {
            GameLog.Log("QuellonEventListener: the terms were passed after being shown; waiting for acceptance");
            return;
        }
        GameLog.Log("QuellonEventListener: the terms of service were passed");
        SetTermsDone();
    }

    void OnProfileAccept(string unused)
    {
        GameLog.Log("QuellonEventListener: the terms of service were accepted");
        SetTermsDone();
    }

    void FullBanner1_Close(string unused)
    {
        QuellonManager manager = QuellonManager.Instance;
        if (manager != null)
            manager.ShowBanner3(true);
    }

    void OnListenerCheck() { Debug.Log("QuellonEventListener is listening"); }

    static void SetTermsDone()
    {
        QuellonManager manager = QuellonManager.Instance;
        if (manager != null)
            manager.SetTermsDone();
    }
}
