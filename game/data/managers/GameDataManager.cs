using System;
using System.Collections.Generic;
using System.Globalization;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The configuration row of the game's data, seven integers of which only the first leaves this
// class: the data version the logins send.
public class GameConfig
{
    public int LoginValue;
    public int ConfigValue1;
    public int ConfigValue4;
    public int ConfigValue5;
    public int ConfigValue6;
    public int ConfigValue7;
    public int ConfigValue8;
}

// The resident data singleton: the configuration read at start, and what must outlive a scene
// change: the battle's play mode and stage, the scene and menu panel to load, the session's
// account key and the flag that suspends the player's battle logic.
public class GameDataManager : MonoBehaviour
{
    const string ConfigSection = "Config";

    static GameDataManager instance;
    public static int BattleOfferPrice = 3;
    public static int TowerKeyPrice = 5;

    public TextAsset ConfigAsset;
    public string AccountKey;
    public string TargetSceneName = "Stage01";
    public string TargetPanelName = string.Empty;
    public GameConfig Config = new GameConfig();
    public bool BattleEntryFlag;
    public int StageId = 101;
    public int PlayMode;
    public int StageNumber;
    public bool PlaySuspended = true;
    public bool UseTargetSceneName;
    public bool SaveOnChange;

    // Never creates one: without it the flow goes back to the start scene. A search that found
    // none is not repeated in the same frame, as callers ask many times a frame; one that wakes
    // registers itself.
    public static GameDataManager Instance
    {
        get {
            if (instance == null && missedFrame != Time.frameCount)
            {
                Object found = FindObjectOfType(typeof(GameDataManager));
                instance = found != null && found.GetType() == typeof(GameDataManager) ? (GameDataManager)found : null;
                if (instance == null)
                    missedFrame = Time.frameCount;
            }
            return instance;
        }
    }

    static int missedFrame = -1;

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
        if (ConfigAsset != null)
            ReadConfig(ConfigAsset.text);
    }

    // The first data row of the configuration section; a bad cell ends the reading there, the
    // cells before it kept.
    internal void ReadConfig(string text)
    {
        List<List<object>> rows;
        try
        {
            rows = new DelimitedTextReader(text, true).Parse(ConfigSection);
        }
        catch (FormatException e)
        {
            Debug.LogError("The configuration cannot be read: " + e.Message);
            return;
        }
        if (rows == null || rows.Count == 0)
            return;
        List<object> row = rows[0];
        var targets = new Action<int>[] {
            v => Config.LoginValue = v,   v => Config.ConfigValue1 = v, v => BattleOfferPrice = v,
            v => TowerKeyPrice = v,       v => Config.ConfigValue4 = v, v => Config.ConfigValue5 = v,
            v => Config.ConfigValue6 = v, v => Config.ConfigValue7 = v, v => Config.ConfigValue8 = v,
        };
        for (int column = 0; column < targets.Length; column++)
        {
            uint value;
            string cell = column < row.Count ? Convert.ToString(row[column], CultureInfo.InvariantCulture) : null;
            if (cell == null || !uint.TryParse(cell, NumberStyles.None, CultureInfo.InvariantCulture, out value))
            {
                Debug.LogError("The configuration's column " + column + " holds no number: " + cell);
                return;
            }
            targets[column](unchecked((int)value));
        }
    }

    public bool IsModeNormal() { return PlayMode == 0; }

    public bool IsModeTower() { return PlayMode == 1; }

    public bool IsModeNetwork() { return PlayMode == 2; }

    public bool IsModeThree() { return PlayMode == 3; }

    public bool IsModeFour() { return PlayMode == 4; }

    public bool IsModeOneThreeOrFour() { return PlayMode == 1 || PlayMode == 3 || PlayMode == 4; }
}
