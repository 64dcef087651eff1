using System.Runtime.InteropServices;
using VarurIzorov;

// The publisher services' natives for scripts. Each wrapper calls the native of its name with a
// leading underscore only on the iPhone player and otherwise gives null, false or nothing (getUUID
// gives the engine's device identifier). Texts cross as UTF-8; native text results are heap copies
// that the runtime frees; bool results are one byte.
public static class QuellonBinding
{
    // The profile server: AWC by default, IDC otherwise.
    public enum QNCHostType
    {
        AWC = 0,
        IDC = 1,
    }

    static bool OnDevice
    {
        get {
            return Application.platform == RuntimePlatform.IPhonePlayer;
        }
    }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.LPUTF8Str)] static extern string _getCurrentLanguage();

    public static string getCurrentLanguage() { return OnDevice ? _getCurrentLanguage() : null; }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.LPUTF8Str)]
    static extern string _getOsVersion();

    public static string getOsVersion() { return OnDevice ? _getOsVersion() : null; }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.LPUTF8Str)]
    static extern string _getPhoneModel();

    public static string getPhoneModel() { return OnDevice ? _getPhoneModel() : null; }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.LPUTF8Str)]
    static extern string _getVersion();

    public static string getVersion() { return OnDevice ? _getVersion() : null; }

    [DllImport("__Internal")]
    static extern void _sendProfileData(QNCHostType hostType);

    public static void sendProfileData(QNCHostType hostType)
    {
        if (OnDevice)
            _sendProfileData(hostType);
    }

    [DllImport("__Internal")]
    static extern void _sendCPIConnect();

    public static void sendCPIConnect()
    {
        if (OnDevice)
            _sendCPIConnect();
    }

    [DllImport("__Internal")]
    static extern void _CPIResume();

    public static void CPIResume()
    {
        if (OnDevice)
            _CPIResume();
    }

    [DllImport("__Internal")]
    static extern void _CPISuspend();

    public static void CPISuspend()
    {
        if (OnDevice)
            _CPISuspend();
    }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.LPUTF8Str)]
    static extern string _getUUID();

    public static string getUUID() { return OnDevice ? _getUUID() : SystemInfo.deviceUniqueIdentifier; }

    [DllImport("__Internal")]
    static extern void _registerNotification();

    public static void registerNotification()
    {
        if (OnDevice)
            _registerNotification();
    }

    [DllImport("__Internal")]
    static extern void _registerLocalPush([MarshalAs(UnmanagedType.LPUTF8Str)] string message, uint delaySeconds,
                                          [MarshalAs(UnmanagedType.LPUTF8Str)] string pushId);

    public static void registerLocalPush(string message, uint delaySeconds, string pushId)
    {
        if (OnDevice)
            _registerLocalPush(message, delaySeconds, pushId);
    }

    [DllImport("__Internal")]
    static extern void _deleteLocalPush([MarshalAs(UnmanagedType.LPUTF8Str)] string pushId);

    public static void deleteLocalPush(string pushId)
    {
        if (OnDevice)
            _deleteLocalPush(pushId);
    }

    [DllImport("__Internal")]
    static extern void _deleteAllLocalPush();

    public static void deleteAllLocalPush()
    {
        if (OnDevice)
            _deleteAllLocalPush();
    }

    [DllImport("__Internal")]
    static extern void _resetNotification();

    public static void resetNotification()
    {
        if (OnDevice)
            _resetNotification();
    }

    [DllImport("__Internal")]
    static extern void _SetGameName([MarshalAs(UnmanagedType.LPUTF8Str)] string gameName,
                                    [MarshalAs(UnmanagedType.LPUTF8Str)] string mailAddress);

    public static void SetGameName(string gameName, string mailAddress)
    {
        if (OnDevice)
            _SetGameName(gameName, mailAddress);
    }

    [DllImport("__Internal")]
    static extern void _openReview();

    public static void openReview()
    {
        if (OnDevice)
            _openReview();
    }

    [DllImport("__Internal")]
    static extern void _createNewsBanner();

    public static void createNewsBanner()
    {
        if (OnDevice)
            _createNewsBanner();
    }

    [DllImport("__Internal")]
    static extern void _addBannerAddressID([MarshalAs(UnmanagedType.LPUTF8Str)] string slotId, int type, int direction);

    public static void addBannerAddressID(string slotId, int type, int direction)
    {
        if (OnDevice)
            _addBannerAddressID(slotId, type, direction);
    }

    [DllImport("__Internal")]
    static extern void _initBannerConnet();

    public static void initBannerConnet()
    {
        if (OnDevice)
            _initBannerConnet();
    }

    [DllImport("__Internal")]
    static extern void _loadBannerID([MarshalAs(UnmanagedType.LPUTF8Str)] string slotId);

    public static void loadBannerID(string slotId)
    {
        if (OnDevice)
            _loadBannerID(slotId);
    }

    [DllImport("__Internal")]
    static extern void _showBannerID([MarshalAs(UnmanagedType.LPUTF8Str)] string slotId);

    public static void showBannerID(string slotId)
    {
        if (OnDevice)
            _showBannerID(slotId);
    }

    [DllImport("__Internal")]
    static extern void _freeBannerID([MarshalAs(UnmanagedType.LPUTF8Str)] string slotId);

    public static void freeBannerID(string slotId)
    {
        if (OnDevice)
            _freeBannerID(slotId);
    }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.I1)]
    static extern bool _existBannerID([MarshalAs(UnmanagedType.LPUTF8Str)] string slotId);

    public static bool existBannerID(string slotId) { return OnDevice ? _existBannerID(slotId) : false; }

    [DllImport("__Internal")]
    static extern void _InitQuellonLive(float x, float y, [MarshalAs(UnmanagedType.LPUTF8Str)] string applicationData);

    public static void InitQuellonLive(float x, float y, string applicationData)
    {
        if (OnDevice)
            _InitQuellonLive(x, y, applicationData);
    }

    [DllImport("__Internal")]
    static extern void _showLive(bool visible);

    public static void showLive(bool visible)
    {
        if (OnDevice)
            _showLive(visible);
    }

    [DllImport("__Internal")]
    static extern void _goQuellonLive();

    public static void goQuellonLive()
    {
        if (OnDevice)
            _goQuellonLive();
    }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.I1)]
    static extern bool _IsLogined();

    public static bool IsLogined() { return OnDevice ? _IsLogined() : false; }

    [DllImport("__Internal")]
    static extern void _requestLogin();

    public static void requestLogin()
    {
        if (OnDevice)
            _requestLogin();
    }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.I1)]
    static extern bool _isDlg();

    public static bool isDlg() { return OnDevice ? _isDlg() : false; }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.I1)]
    static extern bool _isLiveDlg();

    public static bool isLiveDlg() { return OnDevice ? _isLiveDlg() : false; }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.LPUTF8Str)]
    static extern string _getLiveID();

    public static string getLiveID() { return OnDevice ? _getLiveID() : null; }

    [DllImport("__Internal")]
    [return:MarshalAs(UnmanagedType.LPUTF8Str)]
    static extern string _getlivePassword();

    public static string getlivePassword() { return OnDevice ? _getlivePassword() : null; }

    [DllImport("__Internal")]
    static extern void _exitGame();

    public static void exitGame()
    {
        if (OnDevice)
            _exitGame();
    }

    [DllImport("__Internal")]
    static extern void _dbt_show();

    public static void dbt_show()
    {
        if (OnDevice)
            _dbt_show();
    }

    [DllImport("__Internal")]
    static extern void _dbt_hide();

    public static void dbt_hide()
    {
        if (OnDevice)
            _dbt_hide();
    }
}
