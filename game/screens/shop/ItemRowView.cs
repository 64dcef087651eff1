using System.Globalization;
using VarurIzorov;

// The texts an item row shows, shared by the bag's slots and the product list's rows.
public class ItemRowView : MonoBehaviour
{
    public const int AttackState = 0;
    public const int DefenceState = 3;
    protected const string BetterMarker = "U";
    protected const string WorseMarker = "D";
    protected const string Separator = " ";
    protected const string CountPrefix = "x";
    protected const string EnchantKey = "item_enchant_level";
    protected const string RequiredLevelKey = "item_required_level";

    public SpriteText nameText;
    public GameObject iconHolder;
    public SpriteText statText;
    public SpriteText countText;
    public PriceLabel priceLabel;
    public SpriteText enchantText;
    public UIButton statIcon;

    public void HideOptionalTexts()
    {
        Show(enchantText, false);
        Show(countText, false);
    }

    protected static void Show(Component part, bool shown)
    {
        if (part != null)
            part.gameObject.SetActiveRecursively(shown);
    }

    protected static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    protected static string Decimal(long value) { return value.ToString(CultureInfo.InvariantCulture); }

    // The required-level caption, shown only while the character is below the level.
    protected static void ShowRequiredLevel(SpriteText text, TolvarItemDef.ItemData definition)
    {
        int required = definition.Requirement == null ? -1 : definition.Requirement.MinLevel;
        bool shown = required >= 0 && required > GameState.GetLevel();
        if (shown)
            SetText(text, GameState.GetText(RequiredLevelKey) + Separator + Decimal(required));
        Show(text, shown);
    }

    protected static string ItemName(TolvarItemDef.ItemData definition, uint count)
    {
        return TextFormat.FormatQuantity(definition.Grade, definition.GetName(), count, false);
    }
}
