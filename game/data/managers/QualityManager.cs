using VarurIzorov;

// The player's graphics-quality option (0 to 3; 2 and 3 count as high quality). Option 0 keeps
// the engine one quality level below its default: the engine moves only on entering or leaving 0.
public class QualityManager : MonoBehaviour
{
    const string ObjectName = "QualityManager";

    static QualityManager instance;

    int level = 2;

    public static QualityManager Instance
    {
        get {
            if (instance == null)
                instance = Find();
            if (instance == null)
            {
                new GameObject(ObjectName).AddComponent<QualityManager>();
                instance = Find();
            }
            return instance;
        }
    }

    static QualityManager Find()
    {
        Object found = FindObjectOfType(typeof(QualityManager));
        return found != null && found.GetType() == typeof(QualityManager) ? (QualityManager)found : null;
    }

    void Awake()
    {
        instance = this;
        level = GameState.GetQualityLevel();
        if (level == 0)
            QualitySettings.DecreaseLevel(false);
    }

    public int Level
    {
        get {
            return level;
        }
    }

    public bool IsHighQuality() { return level == 2 || level == 3; }

    public void SetLevel(int value)
    {
        if (level != 0 && value == 0)
            QualitySettings.DecreaseLevel(false);
        else if (level == 0 && value != 0)
            QualitySettings.IncreaseLevel(true);
        level = value;
    }

    // Older and slower models get 2, the rest 3.
    public static int GetDeviceDefault()
    {
        switch (iPhone.generation)
        {
        case iPhoneGeneration.iPhone3GS:
        case iPhoneGeneration.iPad1Gen:
        case iPhoneGeneration.iPhone4:
        case iPhoneGeneration.iPodTouch5Gen: return 2;
        default: return 3;
        }
    }
}
