using qirn.Game;
using VarurIzorov;

// Item icons, and who may wear what.
public partial class ShopScreen
{
    const string IconFolder = "Icons/";
    const string IconSeparator = "/";
    const string IconSuffix = "_icon";

    // Null for a missing prefab: callers skip the icon.
    public static GameObject CreateIconByName(string path, float scale)
    {
        var prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
            return null;
        var icon = (GameObject)Instantiate(prefab, prefab.transform.position, prefab.transform.rotation);
        icon.transform.localScale = icon.transform.localScale * scale;
        return icon;
    }

    public static GameObject CreateItemIcon(TolvarItemDef.ItemData definition, float scale)
    {
        return CreateIconByName(ItemIconPath(definition), scale);
    }

    // Equipment icons are kept per category and class (accessories per category only), any other
    // item's under its name key.
    public static string ItemIconPath(TolvarItemDef.ItemData definition)
    {
        string category = IconFolder + definition.Category + IconSeparator;
        if (!definition.IsEquipment())
            return category + definition.Key + IconSuffix;
        string icon = ItemManager.StripVariantSuffix(definition.Key);
        if (definition.IsAccessory())
            return category + icon + IconSuffix;
        int kind = definition.Requirement == null ? 0 : definition.Requirement.CharacterKind;
        return category + (TolvarRaceContext.eRaceID)kind + IconSeparator + icon + IconSuffix;
    }

    public static bool CanWear(TolvarItemDef.ItemData definition)
    {
        TolvarItemDef.ItemRequirement requirement = definition.Requirement;
        if (requirement == null)
            return true;
        if (requirement.MinLevel >= 0 && (long)requirement.MinLevel > (long)GameState.GetLevel())
            return false;
        return requirement.CharacterKind == 0 || requirement.CharacterKind == (int)GameState.GetCharacterKind();
    }
}
