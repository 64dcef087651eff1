using qirn.Game;
using VarurIzorov;
using Object = VarurIzorov.Object;

// The menu's scene changes and its local character: back to the menu from a battle, the reload
// that rebuilds the character, and where the character stands and which camera draws it.
public partial class GameFlowController
{
    static readonly Vector3 MenuPosition = new Vector3(0.227876f, 15.51123f, -9.65477f);
    static readonly Vector3 MenuEuler = new Vector3(0.005661011f, 179.98351f, -0.43933111f);
    static readonly Vector3 HiddenPosition = new Vector3(0, 0, -1000);
    const int MenuPixelLights = 5;

    // Back to the menu, opening that panel; only the network panels keep the server connection.
    public static void LoadLevel(string panelName)
    {
        NetManager net = NetManager.Instance;
        if (net != null && !net.LocalPlay && panelName != RoomListPanel && panelName != RoomPanel)
            net.Disconnect();
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            data.TargetPanelName = panelName;
        IFlowCharacters characters = FlowLinks.Characters;
        if (characters != null)
        {
            characters.StopLocalController();
            characters.RemoveAllButLocal();
        }
        Time.timeScale = 1.0f;
        ShowLoading(Application.LoadLevelAsync(MenuScene));
    }

    static void ShowLoading(AsyncOperation operation)
    {
        LoadingTips tips = LoadingTips.instance;
        if (tips == null)
            return;
        tips.ShowLoadingScreen();
        tips.BeginLoading(operation);
    }

    public static void ReloadMenuWithCharacter()
    {
        GameDataManager data = GameDataManager.Instance;
        if (data != null)
            GameLog.Log("Reloading for scene " + data.TargetSceneName + " of stage " + data.StageId);
        IFlowCharacters characters = FlowLinks.Characters;
        if (characters != null)
        {
            Transform character = characters.CreateLocal((int)GameState.GetCharacterKind());
            // As in the menu, the new character's controller waits for the battle's set-up: started
            // here, it would start in the loading scene, without the stage's HUD.
            characters.StopLocalController();
            if (character != null)
            {
                ShowCharacterInMenu(character);
                DontDestroyOnLoad(character.gameObject);
                ApplyEquipmentModels(GameState.GetCurrentCharacter(), character.gameObject);
            }
        }
        ShowLoading(Application.LoadLevelAsync(LoadingScene));
    }

    public static void SpawnLocalCharacter(int kind)
    {
        IFlowCharacters characters = FlowLinks.Characters;
        if (characters == null)
            return;
        Transform character = characters.CreateLocal(kind);
        if (character == null)
            return;
        // Its controller starts in the battle, whose set-up enables it, rather than in the menu, where
        // the main camera draws it (the screens that show it place it).
        characters.StopLocalController();
        SetCharacterLayersOnMainCamera(true);
        DontDestroyOnLoad(character.gameObject);
        ApplyEquipmentModels(GameState.GetCurrentCharacter(), character.gameObject);
    }

    public static void RemoveLocalCharacter()
    {
        IFlowCharacters characters = FlowLinks.Characters;
        if (characters != null && characters.LocalCharacter != null)
            characters.RemoveLocal();
    }

    static Transform Local
    {
        get {
            return FlowLinks.Characters == null ? null : FlowLinks.Characters.LocalCharacter;
        }
    }

    public static void ApplyEquipmentModels(CharacterSave record, GameObject target)
    {
        IFlowCharacters characters = FlowLinks.Characters;
        if (record == null || characters == null)
            return;
        if (target == null && Local != null)
            target = Local.gameObject;
        foreach (ItemInfo item in record.Items)
            if (item.Equipped)
                characters.ApplyEquipment(item, target);
    }

    public static void ShowCharacterInMenu(Transform character)
    {
        character = character ?? Local;
        if (character == null)
            return;
        QualitySettings.pixelLightCount = MenuPixelLights;
        SetCharacterLayersOnMainCamera(true);
        character.position = MenuPosition;
        character.rotation = Quaternion.Euler(MenuEuler);
        character.localScale = Vector3.one;
        // A showcase model stands without the actors that dress the world's characters.
        if (FlowLinks.Characters != null)
            FlowLinks.Characters.SetEquipmentDisplay(character, false);
    }

    // Let go (a null parent), the character is the menu's again, on its stand for the main camera:
    // left where the screen held it, the UI camera would draw it over whatever panel comes back.
    public static void AttachCharacterTo(Transform parent)
    {
        Transform character = Local;
        if (character == null)
            return;
        if (parent == null)
        {
            character.parent = null;
            ShowCharacterInMenu(character);
            return;
        }
        SetCharacterLayersOnMainCamera(false);
        character.parent = parent;
        character.localPosition = Vector3.zero;
        character.localRotation = Quaternion.Euler(0, 180, 0);
        character.localScale = Vector3.one;
        if (FlowLinks.Characters != null)
            FlowLinks.Characters.SetEquipmentDisplay(character, true);
    }

    public static void ResetCharacterPose()
    {
        Transform character = Local;
        if (character == null)
            return;
        character.position = MenuPosition;
        character.rotation = Quaternion.Euler(MenuEuler);
    }

    // On its menu stand, where the main camera shows it between home's panels.
    public static bool CharacterOnStand()
    {
        Transform character = Local;
        return character != null && character.parent == null && character.position == MenuPosition;
    }

    public static void HideCharacter(Transform character)
    {
        character = character ?? Local;
        if (character != null)
            character.position = HiddenPosition;
    }

    // The character layers move between the main camera and the first UI camera.
    // The UI camera draws the character attached to a screen, or leaves it out while a dialog
    // stands over it: the figure's boxes reach deeper than the dialog's flat sprites.
    public static void SetCharacterDrawnOnUI(bool drawn)
    {
        Camera ui = KitUIManagerLink.FirstUICamera;
        if (FlowLinks.Characters == null || ui == null)
            return;
        int mask = FlowLinks.Characters.CharacterLayers;
        ui.cullingMask = drawn ? ui.cullingMask | mask : ui.cullingMask & ~mask;
    }

    public static void SetCharacterLayersOnMainCamera(bool onMain)
    {
        if (FlowLinks.Characters == null)
            return;
        int mask = FlowLinks.Characters.CharacterLayers;
        Camera main = Camera.main;
        Camera ui = KitUIManagerLink.FirstUICamera;
        if (main != null)
            main.cullingMask = onMain ? main.cullingMask | mask : main.cullingMask & ~mask;
        if (ui != null)
            ui.cullingMask = onMain ? ui.cullingMask & ~mask : ui.cullingMask | mask;
    }
}
