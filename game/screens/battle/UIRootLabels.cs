using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

public class DamageNumberSlot
{
    public Transform label;
    public Transform target;
}

public class HpBarSlot
{
    public Transform bar;
    public Transform target;
    public float timeLeft;
}

public class NameLabelSlot
{
    public Transform target;
    public Transform label;
}

public class ItemLabelSlot
{
    public Transform target;
    public Transform label;
}

// The world-space labels the UI root shows over actors and dropped items in battle: damage numbers,
// rising gains, HP bars, other players' names and dropped items' names flying to whoever picks them
// up. Every kind but the names is pooled: made in batches under the root, switched on and off, never
// destroyed.
public partial class UIRootController
{
    const string LabelSeparator = " ";
    const int NumberBatch = 6, HpBarBatch = 6, PopupBatch = 3, ItemLabelBatch = 6;
    static readonly Color ZeroDamageTint = new Color(134f / 255f, 128f / 255f, 1f);
    static readonly Color PopupYellow = new Color(1f, 235f / 255f, 4f / 255f);

    public Transform damageNumberPrefab;
    public Transform popupLabelPrefab;
    public Transform nameLabelPrefab;
    public Transform hpBarPrefab;
    public Transform itemLabelPrefab;
    public readonly List<DamageNumberSlot> damageNumbers = new List<DamageNumberSlot>();
    public readonly List<Transform> freePopupLabels = new List<Transform>();
    public readonly List<Transform> busyPopupLabels = new List<Transform>();
    public readonly List<NameLabelSlot> nameLabels = new List<NameLabelSlot>();
    public readonly List<HpBarSlot> hpBars = new List<HpBarSlot>();
    public readonly Dictionary<uint, int> hpBarIndexById = new Dictionary<uint, int>();
    public const string BarOverTheDeadFormat = "The shot {0} shows a health bar over {1}, who is dead";
    public const string BarOfNobodyFormat = "The shot {0} shows a health bar whose actor is gone";
    public readonly List<ItemLabelSlot> itemLabels = new List<ItemLabelSlot>();
    public float numberFadeAlpha = 0.1f;
    public float numberFadeStart = 1.0f;
    public float popupLifetime = 1.4f;
    public float popupRise = 0.5f;
    public float popupDelay = 0.1f;
    public float hpBarShowTime = 5.0f;
    public float hpBarLeftMargin = 0.06f;
    public float hpBarRightMargin = 0.03f;

    partial void BuildLabelPools()
    {
        GrowDamageNumbers(NumberBatch);
        GrowHpBars(HpBarBatch);
    }

    partial void BuildPopupPool() { GrowPopupLabels(PopupBatch); }

    // A pooled object as it waits: under the root, where the root is, switched off.
    Transform MakePooled(Transform prefab, bool recursively)
    {
        var made = Instantiate(prefab, Vector3.zero, Quaternion.identity) as Transform;
        made.parent = transform;
        made.position = transform.position;
        made.rotation = transform.rotation;
        if (recursively)
            made.gameObject.SetActiveRecursively(false);
        else
            made.gameObject.active = false;
        return made;
    }

    public void GrowDamageNumbers(int count)
    {
        for (int i = 0; i < count && damageNumberPrefab != null; i++)
            damageNumbers.Add(new DamageNumberSlot { label = MakePooled(damageNumberPrefab, false) });
    }

    public void GrowPopupLabels(int count)
    {
        for (int i = 0; i < count && popupLabelPrefab != null; i++)
            freePopupLabels.Add(MakePooled(popupLabelPrefab, false));
    }

    public void GrowHpBars(int count)
    {
        for (int i = 0; i < count && hpBarPrefab != null; i++)
            hpBars.Add(new HpBarSlot { bar = MakePooled(hpBarPrefab, true) });
    }

    public void GrowItemLabels(int count)
    {
        for (int i = 0; i < count && itemLabelPrefab != null; i++)
            itemLabels.Add(new ItemLabelSlot { label = MakePooled(itemLabelPrefab, false) });
    }

    // A target without a collider stands its labels at its own position.
    public static float ColliderHeight(Component target)
    {
        Collider shape = target == null ? null : target.collider;
        return shape == null ? 0f : shape.bounds.size.y;
    }

    public static float ColliderHalfHeight(Component target)
    {
        Collider shape = target == null ? null : target.collider;
        return shape == null ? 0f : shape.bounds.extents.y;
    }

    // On the label or a child; the label may still be switched off, which hides its children's.
    static Component PartOf(Transform label, System.Type type)
    {
        Component own = label.GetComponent(type);
        return own != null ? own : label.GetComponentInChildren(type);
    }

    static SpriteText TextOf(Transform label) { return PartOf(label, typeof(SpriteText)) as SpriteText; }

    static Material MaterialOf(Transform label)
    {
        var shown = PartOf(label, typeof(Renderer)) as Renderer;
        return shown == null ? null : shown.material;
    }

    static float AlphaOf(Transform label)
    {
        Material material = MaterialOf(label);
        return material == null ? 1f : material.color.a;
    }

    static void SetColour(Transform label, Color colour)
    {
        Material material = MaterialOf(label);
        if (material != null)
            material.color = colour;
    }

    // A pooled actor waits switched off where it fell: its labels must not wait with it.
    static bool Present(Transform target) { return target != null && target.gameObject.active; }

    static ActorController ActorOf(Component target)
    {
        return target == null ? null : target.GetComponent(typeof(ActorController)) as ActorController;
    }

    static bool IsLocalCharacter(Transform target)
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        return registry != null && target != null && registry.GetLocalCharacter() == target;
    }

    // Only the opaque numbers already on the target before the free slot push the new one down.
    public void ShowDamageNumber(Transform target, int amount, Color colour, bool critical, bool second, bool special)
    {
        int stack = 0;
        foreach (DamageNumberSlot slot in damageNumbers)
        {
            if (!slot.label.gameObject.active)
            {
                PlaceDamageNumber(slot, target, amount, colour, critical, stack, second, special);
                return;
            }
            if (slot.target == target && AlphaOf(slot.label) >= 1f)
                stack++;
        }
        int first = damageNumbers.Count;
        GrowDamageNumbers(NumberBatch);
        if (first < damageNumbers.Count)
            PlaceDamageNumber(damageNumbers[first], target, amount, colour, critical, stack, second, special);
    }

    void PlaceDamageNumber(DamageNumberSlot slot, Transform target, int amount, Color colour, bool critical, int stack,
                           bool second, bool special)
    {
        slot.target = target;
        SpriteText text = TextOf(slot.label);
        if (text == null)
            return;
        ActorController actor = ActorOf(target);
        if (actor != null && amount == 0)
        {
            colour = new Color(ZeroDamageTint.r, ZeroDamageTint.g, ZeroDamageTint.b, colour.a);
            text.Text = special                                         ? zeroCaptionSpecial
                        : actor is PlayerCharacterController && !second ? zeroCaptionPlayer
                                                                        : zeroCaptionOther;
        }
        else
        {
            text.Text = critical ? criticalCaption + LabelSeparator + amount : amount.ToString();
        }
        Vector3 offset = Vector3.up * ((IsLocalCharacter(target) ? 3.0f : 1.5f) * ColliderHeight(target));
        slot.label.position = target.position + offset - Vector3.up * (0.5f * stack);
        SetColour(slot.label, colour);
        slot.label.gameObject.active = true;
        slot.label.parent = null;
        StartCoroutine(DamageNumberRoutine(slot.label, critical));
    }

    IEnumerator DamageNumberRoutine(Transform label, bool critical)
    {
        var clips = PartOf(label, typeof(Animation)) as Animation;
        if (clips == null)
            yield break;
        float speed = critical ? 0.65f : 1.0f;
        float duration = 0f;
        foreach (AnimationState state in clips)
        {
            state.speed = speed;
            duration = state.length / speed;
            clips.Play(state.name);
        }
        Vector3 start = label.position;
        Material material = MaterialOf(label);
        Color colour = material == null ? Color.white : material.color;
        Transform moved = clips.transform == label && label.childCount > 0 ? label.GetChild(0) : clips.transform;
        moved.localPosition = Vector3.zero;
        moved.localScale = Vector3.one;
        for (float elapsed = 0f; elapsed < duration;)
        {
            yield return null;
            // The label was taken back (its scene went, or the pool was cleared) while it moved.
            if (label == null)
                yield break;
            elapsed += Time.deltaTime;
            label.position = start + label.rotation * moved.localPosition;
            label.localScale = critical ? moved.localScale * 0.8f : moved.localScale;
            if (elapsed > numberFadeStart && material != null)
            {
                colour.a = Mathf.Lerp(1f, numberFadeAlpha, (elapsed - numberFadeStart) / (duration - numberFadeStart));
                material.color = colour;
            }
        }
        clips.Stop();
        colour.a = 0f;
        if (material != null)
            material.color = colour;
    }

    public void ShowPopupWhite(Transform target, int amount)
    {
        ShowPopupLabel(target, Caption(popupCaptionWhite, amount), Color.white, true);
    }
    public void ShowPopupGreen(Transform target, int amount)
    {
        ShowPopupLabel(target, Caption(string.Empty, amount), Color.green, false);
    }
    public void ShowPopupYellow(Transform target, int amount)
    {
        ShowPopupLabel(target, Caption(popupCaptionYellow, amount), PopupYellow, false);
    }

    // A team battle's points, already coloured by their text.
    public void ShowGainText(Transform over, string text) { ShowPopupLabel(over, text, Color.white, false); }

    static string Caption(string caption, int amount) { return caption + LabelSeparator + amount; }

    void ShowPopupLabel(Transform target, string shown, Color colour, bool monsterOffset)
    {
        if (freePopupLabels.Count == 0)
            GrowPopupLabels(PopupBatch);
        if (freePopupLabels.Count == 0)
            return;
        Transform label = freePopupLabels[0];
        freePopupLabels.RemoveAt(0);
        busyPopupLabels.Add(label);
        StartCoroutine(PopupLabelRoutine(label, target, shown, colour, monsterOffset));
    }

    void ReturnPopupLabel(Transform label)
    {
        busyPopupLabels.Remove(label);
        freePopupLabels.Add(label);
    }

    // Gains without the monster offset stand at three heights in turn, so that a burst stays readable.
    IEnumerator PopupLabelRoutine(Transform label, Transform target, string shown, Color colour, bool monsterOffset)
    {
        SpriteText text = TextOf(label);
        if (text == null)
        {
            ReturnPopupLabel(label);
            yield break;
        }
        SetColour(label, colour);
        if (text.Text != shown)
            text.Text = shown;
        Vector3 offset = Vector3.up * ColliderHeight(target) * 1.2f;
        if (!monsterOffset)
        {
            offset.y += (popupStackCounter % 3) * 0.3f + 0.35f;
            popupStackCounter++;
        }
        label.position = target.position + offset;
        if (popupDelay > 0f)
            yield return new WaitForSeconds(popupDelay);
        colour.a = 1f;
        SetColour(label, colour);
        label.gameObject.active = true;
        label.parent = null;
        yield return new WaitForSeconds(0.2f * popupLifetime);
        float rise = 0.8f * popupLifetime;
        Vector3 start = label.localPosition;
        for (float elapsed = 0f; elapsed < rise; elapsed += Time.deltaTime)
        {
            float k = elapsed / rise;
            colour.a = Mathf.Lerp(1f, 0.3f, k);
            SetColour(label, colour);
            label.localPosition = start + Vector3.up * Mathf.Lerp(0f, popupRise, k);
            yield return null;
        }
        label.parent = transform;
        label.localPosition = Vector3.zero;
        label.gameObject.active = false;
        ReturnPopupLabel(label);
    }

    // Only a living actor has a bar: a monster's death releases its bar before the blow that killed
    // it refreshes the gauge, which must not put an empty one back over the corpse.
    public void ShowHpBar(Transform target)
    {
        ActorController actor = ActorOf(target);
        uint id = actor == null ? 0u : (uint)actor.actorId;
        int index;
        bool known = hpBarIndexById.TryGetValue(id, out index);
        if (!Living(target))
        {
            if (known)
                ReleaseHpBar(index);
            return;
        }
        if (!known)
        {
            index = hpBars.FindIndex(slot => !slot.bar.gameObject.active);
            if (index < 0)
            {
                index = hpBars.Count;
                GrowHpBars(HpBarBatch);
                if (index >= hpBars.Count)
                    return;
            }
            hpBarIndexById[id] = index;
        }
        HpBarSlot shown = hpBars[index];
        shown.timeLeft = hpBarShowTime;
        shown.bar.gameObject.SetActiveRecursively(true);
        shown.target = target;
        var meter = PartOf(shown.bar, typeof(UIMeterBar)) as UIMeterBar;
        if (meter != null)
            meter.Value = hpBarLeftMargin +
                          (1f - hpBarLeftMargin - hpBarRightMargin) * (actor.maxHp > 0f ? actor.hp / actor.maxHp : 0f);
    }

    static bool Living(Transform target)
    {
        ActorController actor = ActorOf(target);
        return actor != null && !actor.IsDead() && actor.hp >= 0.01f;
    }

    // A health bar stands for a fight still going on: over a corpse or over nothing it misleads.
    partial void CheckLabels(string shot)
    {
        foreach (HpBarSlot slot in hpBars)
        {
            if (!slot.bar.gameObject.active)
                continue;
            if (!Present(slot.target))
                GameLog.LogError(string.Format(BarOfNobodyFormat, shot));
            else if (!Living(slot.target))
                GameLog.LogError(string.Format(BarOverTheDeadFormat, shot, slot.target.name));
        }
    }

    public void HideHpBar(Transform target)
    {
        ActorController actor = ActorOf(target);
        int index;
        if (hpBarIndexById.TryGetValue(actor == null ? 0u : (uint)actor.actorId, out index))
            ReleaseHpBar(index);
    }

    void ReleaseHpBar(int index)
    {
        if (index < 0 || index >= hpBars.Count)
            return;
        hpBars[index].target = null;
        hpBars[index].bar.gameObject.SetActiveRecursively(false);
        foreach (KeyValuePair<uint, int> entry in hpBarIndexById)
            if (entry.Value == index)
            {
                hpBarIndexById.Remove(entry.Key);
                break;
            }
    }

    public void AddNameLabel(Transform target, int language)
    {
        ActorController actor = ActorOf(target);
        if (actor == null || nameLabelPrefab == null)
            return;
        var label = Instantiate(nameLabelPrefab, Vector3.zero, Quaternion.identity) as Transform;
        // Named for its actor, so that a scene's listing tells whose name stands where.
        label.name = "Name Label of actor " + actor.actorId;
        label.parent = transform;
        label.localPosition = Vector3.zero;
        label.localRotation = Quaternion.identity;
        nameLabels.Add(new NameLabelSlot { target = target, label = label });
        SpriteText text = TextOf(label);
        if (text == null)
            return;
        LanguageManager languages = LanguageManager.Instance;
        if (languages != null)
            text.SetFont(languages.GetFontForLanguage(language), languages.GetFontMaterialForLanguage(language));
        text.Color = IsLocalCharacter(target) ? Color.green : Color.red;
        text.Text = actor.displayName;
    }

    public void RemoveNameLabel(Transform target)
    {
        if (ActorOf(target) == null)
            return;
        int index = nameLabels.FindIndex(slot => slot.target == target);
        if (index >= 0)
            DropNameLabel(index);
    }

    void DropNameLabel(int index)
    {
        Transform label = nameLabels[index].label;
        nameLabels.RemoveAt(index);
        if (label != null)
        {
            label.parent = null;
            Destroy(label.gameObject);
        }
    }

    public void ShowItemLabel(Transform target, string text)
    {
        ItemLabelSlot slot = itemLabels.Find(s => !s.label.gameObject.active);
        if (slot == null)
        {
            int first = itemLabels.Count;
            GrowItemLabels(ItemLabelBatch);
            if (first >= itemLabels.Count)
                return;
            slot = itemLabels[first];
        }
        slot.target = target;
        StartCoroutine(ItemLabelRoutine(slot.label, text));
    }

    IEnumerator ItemLabelRoutine(Transform label, string text)
    {
        label.gameObject.SetActiveRecursively(true);
        yield return new WaitForSeconds(0.03f);
        if (label == null)
            yield break;
        SetColour(label, Color.white);
        label.localScale = Vector3.one;
        label.localRotation = Quaternion.identity;
        SpriteText shown = TextOf(label);
        if (shown != null)
            shown.Text = text;
    }

    void IUiRoot.ShowFloatingText(Transform at, string text) { ShowItemLabel(at, text); }

    void IUiRoot.PlayPickupEffect(Transform from, Transform to) { FlyItemLabel(from, to); }

    public void FlyItemLabel(Transform target, Component destination)
    {
        ItemLabelSlot slot = itemLabels.Find(s => s.target == target);
        if (slot != null)
            StartCoroutine(FlyItemLabelRoutine(slot, destination));
    }

    IEnumerator FlyItemLabelRoutine(ItemLabelSlot slot, Component destination)
    {
        slot.target = null;
        Transform label = slot.label;
        Vector3 start = label.position;
        Material material = MaterialOf(label);
        Color colour = material == null ? Color.white : material.color;
        const float flight = 0.3f;
        for (float elapsed = 0f; elapsed < flight; elapsed += Time.deltaTime)
        {
            if (destination == null || label == null)
                break;
            float k = elapsed / flight;
            colour.a = Mathf.Lerp(1f, 0.3f, k);
            if (material != null)
                material.color = colour;
            label.position =
                Vector3.Lerp(start, destination.transform.position + Vector3.up * ColliderHalfHeight(destination), k);
            label.localScale = Vector3.Lerp(Vector3.one, Vector3.one * 0.4f, k);
            yield return null;
        }
        if (label != null)
            label.gameObject.SetActiveRecursively(false);
    }

    partial void UpdateLabels()
    {
        foreach (DamageNumberSlot slot in damageNumbers)
            if (slot.label.gameObject.active && AlphaOf(slot.label) <= numberFadeAlpha)
            {
                slot.label.parent = transform;
                slot.label.gameObject.active = false;
                slot.target = null;
            }
        for (int i = 0; i < hpBars.Count; i++)
        {
            HpBarSlot slot = hpBars[i];
            if (!slot.bar.gameObject.active)
                continue;
            if (slot.timeLeft > 0.01f && Present(slot.target) && Living(slot.target))
            {
                slot.timeLeft -= Time.deltaTime;
                slot.bar.position = slot.target.position + Vector3.up * (1.25f * ColliderHeight(slot.target));
            }
            else
            {
                ReleaseHpBar(i);
            }
        }
        // An item given back to its pool without a pick-up takes its label along.
        foreach (ItemLabelSlot slot in itemLabels)
            if (slot.label.gameObject.active && slot.target != null)
            {
                if (Present(slot.target))
                {
                    slot.label.position = slot.target.position + Vector3.up * 2.0f;
                }
                else
                {
                    slot.target = null;
                    slot.label.gameObject.SetActiveRecursively(false);
                }
            }
        // A character taken off the stage without falling (a member who left the room) takes its name along.
        for (int i = nameLabels.Count - 1; i >= 0; i--)
        {
            NameLabelSlot slot = nameLabels[i];
            if (slot.target != null && slot.label != null)
            {
                slot.label.position = slot.target.position + Vector3.up * (1.5f * ColliderHeight(slot.target));
                continue;
            }
            DropNameLabel(i);
        }
    }
}
