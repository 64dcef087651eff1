using VarurIzorov;

// Login results and pause and resume requests addressed to "QuelloniOSListener", handed to the
// manager.
public class QuellonCallbackReceiver : MonoBehaviour
{
    // In the order of the codes they stand for; any other text is a failure.
    static readonly string[] kLoginResults = { "LOGIN_SUCCESS", "LOGOUT", "LOGIN_CANCEL", "LOGIN_FAIL",
                                               "NETWORK_ERROR" };

    void Awake() { DontDestroyOnLoad(gameObject); }

    void OnLoginResult(string result)
    {
        GameLog.Log("QuellonCallbackReceiver: login result " + result);
        QuellonManager.LoginCode code = QuellonManager.LoginCode.Failed;
        for (int i = 0; i < kLoginResults.Length; ++i)
            if (result == kLoginResults[i])
            {
                code = (QuellonManager.LoginCode)i;
                break;
            }
        QuellonManager manager = QuellonManager.Instance;
        if (manager != null && manager.loginResultCallback != null)
            manager.loginResultCallback(code);
    }

    void OnPauseRequest(string unused)
    {
        QuellonManager manager = QuellonManager.Instance;
        if (manager != null)
            manager.OnGamePause();
    }

    void OnNotice(string text) { GameLog.Log("QuellonCallbackReceiver: notice " + text); }

    void OnResumeRequest(string unused)
    {
        QuellonManager manager = QuellonManager.Instance;
        if (manager != null)
            manager.OnGameResume();
    }
}
