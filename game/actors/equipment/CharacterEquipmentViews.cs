using VarurIzorov;

// The game state's way to the characters' equipment views: the local player's character when the
// caller names none.
public class CharacterEquipmentViews : IEquipmentViews
{
    static EquipmentView ViewOf(Component character)
    {
        Transform holder = character != null ? character.transform : CharacterRegistry.Instance.GetLocalCharacter();
        return holder != null ? holder.GetComponent<EquipmentView>() : null;
    }

    public bool HasView(Component character) { return ViewOf(character) != null; }

    public void EquipWeapon(Component character, string modelKey, int elementKind)
    {
        EquipmentView view = ViewOf(character);
        if (view != null)
            view.EquipWeapon(modelKey, elementKind);
    }

    public void EquipArmour(Component character, TolvarItemDef.ItemData definition)
    {
        EquipmentView view = ViewOf(character);
        if (view != null)
            view.EquipArmour(definition);
    }
}
