using System.Collections.Generic;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// One attached armour model of a category.
public class EquipmentPiece
{
    public GameObject Holder;
    public int Category;
}

// Puts the visible equipment on a character: weapon models by race and model name into the
// actor's hands, armour models by category, required kind and model name rebound to the
// character's bones, from the application's resources; and the player's per-category settings.
public class EquipmentView : MonoBehaviour
{
    const string WeaponPrefix = "Weapons/";
    const string WeaponSeparator = "/";
    const string WeaponSuffix = "";
    const string ArmourSeparator = "/";
    const string ArmourSuffix = "";
    const string HolderInfix = "_";
    const string SettingPrefix = "EquipmentSetting_";
    const string WarriorSettingPrefix = "Warrior";
    const string RangerSettingPrefix = "Ranger";
    static readonly string[] MenuPanels = { "ShopPanel", "InventoryPanel" };

    public Transform BoneRoot;
    public string Text1 = "Default";
    public string Text2 = "Default";
    public string Text3 = "Default";
    public string Text4 = "Default";
    public string Text5 = "None";
    public ActorController Actor;
    public List<EquipmentPiece> Pieces = new List<EquipmentPiece>();

    void Awake() { Actor = GetComponent<ActorController>(); }

    public int GetCategorySetting(TolvarItemDef.ItemCategory category, int fallback)
    {
        int race = Actor != null ? Actor.raceId : 0;
        string key = (race == 1 ? WarriorSettingPrefix : RangerSettingPrefix) + SettingPrefix + category;
        return KeyValueStore.HasKey(key) ? KeyValueStore.GetInt(key) : fallback;
    }

    // A model key without its variant suffix ("_a" to "_z").
    public static string ModelName(string key)
    {
        if (key == null || key.Length < 2)
            return key;
        char last = key[key.Length - 1];
        return key[key.Length - 2] == '_' && last >= 'a' && last <= 'z' ? key.Substring(0, key.Length - 2) : key;
    }

    public void AttachWeapon(Transform weapon, bool rightHand)
    {
        if (Actor == null || weapon == null)
            return;
        Transform hand = rightHand ? Actor.rightHand : Actor.leftHand;
        if (hand == null)
            return;
        weapon.parent = hand;
        weapon.localPosition = Vector3.zero;
        weapon.localRotation = weapon.rotation;
        weapon.localScale = Vector3.one;
        Transform held = rightHand ? Actor.weaponBone1 : Actor.weaponBone2;
        if (held != null && held != weapon)
            Destroy(held.gameObject);
        if (rightHand)
            Actor.weaponBone1 = weapon;
        else
            Actor.weaponBone2 = weapon;
        var trail = weapon.GetComponentInChildren<WeaponTrail>();
        var player = Actor as PlayerCharacterController;
        var remote = Actor as RemoteCharacterController;
        if (player != null)
        {
            if (rightHand)
                player.weaponTrail1 = trail;
            else
                player.weaponTrail2 = trail;
        }
        else if (remote != null)
        {
            if (rightHand)
                remote.trail1 = trail;
            else
                remote.trail2 = trail;
        }
        if (weapon.renderer != null)
            Actor.weaponMaterial = weapon.renderer.material;
    }

    // The net seam's form: false when the model is missing.
    public bool AttachWeapon(TolvarItemDef.ItemData item, uint effect)
    {
        return item != null && EquipWeapon(item.Key, (int)effect);
    }

    public bool AttachArmor(TolvarItemDef.ItemData item) { return EquipArmour(item); }

    public bool EquipWeapon(string modelKey, int elementKind)
    {
        if (Actor == null)
            return false;
        string path = WeaponPrefix + (eRaceID)Actor.raceId + WeaponSeparator + ModelName(modelKey) + WeaponSuffix;
        var model = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (model == null)
        {
            GameLog.LogError("No weapon model at " + path);
            return false;
        }
        var copy = (GameObject)Instantiate(model, model.transform.position, model.transform.rotation);
        if (Actor.raceId == 1)
        {
            AttachWeapon(copy.transform, true);
            var second = (GameObject)Instantiate(model, model.transform.position, model.transform.rotation);
            AttachWeapon(second.transform, false);
        }
        else if (Actor.raceId == 2)
        {
            AttachWeapon(copy.transform, true);
        }
        GameDataManager data = GameDataManager.Instance;
        bool inMenu = data != null && data.PlaySuspended && System.Array.IndexOf(MenuPanels, data.TargetPanelName) >= 0;
        Actor.weaponEffectKind = elementKind;
        Actor.RefreshEquipmentVisuals(inMenu);
        return true;
    }

    public bool EquipArmour(TolvarItemDef.ItemData definition)
    {
        if (definition == null)
            return false;
        string categoryName = definition.Category.ToString();
        string kindName =
            definition.Requirement != null ? ((eRaceID)definition.Requirement.CharacterKind).ToString() : "";
        string path =
            categoryName + ArmourSeparator + kindName + ArmourSeparator + ModelName(definition.Key) + ArmourSuffix;
        var model = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (model == null)
        {
            GameLog.LogError("No armour model at " + path);
            return false;
        }
        var copy = (GameObject)Instantiate(model, Vector3.zero, model.transform.rotation);
        var holder = new GameObject(categoryName + HolderInfix + definition.Key);
        holder.transform.parent = transform;
        foreach (SkinnedMeshRenderer skinned in copy.GetComponentsInChildren<SkinnedMeshRenderer>())
        {
            GameObject bound = SkinnedMeshRebinder.CloneOnto(skinned, holder.transform, BoneRoot);
            if (bound != null)
                bound.layer = ActorController.CharacterLayer;
        }
        Destroy(copy);
        GameObject old = null;
        bool matched = false;
        foreach (EquipmentPiece piece in Pieces)
        {
            if (piece.Category != (int)definition.Category)
                continue;
            old = piece.Holder;
            piece.Holder = holder;
            matched = true;
            break;
        }
        if (!matched)
            Pieces.Add(new EquipmentPiece { Holder = holder, Category = (int)definition.Category });
        if (old != null)
        {
            old.transform.parent = null;
            Destroy(old);
        }
        return true;
    }
}
