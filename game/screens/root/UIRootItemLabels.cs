using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// A dropped item's label and the item it stands over; none while the label is free.
public class ItemLabelSlot
{
    public Transform target;
    public Transform label;
}

// The dropped items' labels: one stands over each item while it lies on the ground and flies to
// whoever picks the item up, shrinking and fading. The labels are pooled under the root, made six
// at a time from the scene's label prefab.
public partial class UIRootController
{
    const int ItemLabelBatch = 6;
    const float ItemLabelHeight = 2.0f;
    const float ItemLabelDelay = 0.03f;
    const float ItemLabelFlight = 0.3f;
    const float ItemLabelEndAlpha = 0.3f;
    const float ItemLabelEndScale = 0.4f;

    public Transform itemLabelPrefab;
    // The pool is the run's own, never the scene's.
    [NonSerialized] public List<ItemLabelSlot> itemLabels = new List<ItemLabelSlot>();

    public void ShowItemLabel(Transform target, string text)
    {
        ItemLabelSlot slot = itemLabels.Find(s => !s.label.gameObject.active);
        if (slot == null)
        {
            if (!GrowItemLabels(ItemLabelBatch))
                return;
            slot = itemLabels[itemLabels.Count - ItemLabelBatch];
        }
        slot.target = target;
        StartCoroutine(ItemLabelRoutine(slot.label, text));
    }

    public void FlyItemLabel(Transform target, Component destination)
    {
        ItemLabelSlot slot = itemLabels.Find(s => s.target == target);
        if (slot == null)
            return;
        slot.target = null;
        StartCoroutine(FlyItemLabelRoutine(slot.label, destination));
    }

    void IUiRoot.ShowFloatingText(Transform at, string text)
    {
        ShowItemLabel(at, text);
    }

    void IUiRoot.PlayPickupEffect(Transform from, Transform to)
    {
        FlyItemLabel(from, to);
    }

    // False without a prefab: the items then go without labels.
    bool GrowItemLabels(int count)
    {
        if (itemLabelPrefab == null)
            return false;
        for (int i = 0; i < count; ++i)
        {
            var label = (Transform)Instantiate(itemLabelPrefab, Vector3.zero, Quaternion.identity);
            label.parent = transform;
            label.position = transform.position;
            label.rotation = transform.rotation;
            label.gameObject.active = false;
            itemLabels.Add(new ItemLabelSlot { label = label });
        }
        return true;
    }

    void FollowItemLabels()
    {
        foreach (ItemLabelSlot slot in itemLabels)
            if (slot.label.gameObject.active && slot.target != null)
                slot.label.position = slot.target.position + Vector3.up * ItemLabelHeight;
    }

    IEnumerator ItemLabelRoutine(Transform label, string text)
    {
        label.gameObject.SetActiveRecursively(true);
        yield return new WaitForSeconds(ItemLabelDelay);
        if (label.renderer != null)
            label.renderer.material.color = Color.white;
        label.localScale = Vector3.one;
        label.localRotation = Quaternion.identity;
        var sprite = label.GetComponent(typeof(SpriteText)) as SpriteText;
        if (sprite != null)
            sprite.Text = text;
    }

    IEnumerator FlyItemLabelRoutine(Transform label, Component destination)
    {
        Vector3 start = label.position;
        Color color = label.renderer != null ? label.renderer.material.color : Color.white;
        for (float elapsed = 0; elapsed < ItemLabelFlight; elapsed += Time.deltaTime)
        {
            float k = elapsed / ItemLabelFlight;
            color.a = Mathf.Lerp(1, ItemLabelEndAlpha, k);
            if (label.renderer != null)
                label.renderer.material.color = color;
            // The picker may move, or go, while the label flies.
            if (destination != null)
                label.position = Vector3.Lerp(start, Landing(destination), k);
            label.localScale = Vector3.Lerp(Vector3.one, Vector3.one * ItemLabelEndScale, k);
            yield return null;
        }
        label.gameObject.SetActiveRecursively(false);
    }

    // The picker's middle: its position raised by its collider's half height.
    static Vector3 Landing(Component destination)
    {
        Collider body = destination.collider;
        return destination.transform.position + Vector3.up * (body != null ? body.bounds.extents.y : 0);
    }
}
