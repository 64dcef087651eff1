using System;
using System.Collections.Generic;
using qirn.Game;
using qirn.Shop;
using VarurIzorov;

// The UI root's shared overlay dialog, which the front screens build.
public interface IOverlayDialog
{
    void SetTexts(string title, string message, string confirm, string cancel);
    // Called with the dialog when the player confirms.
    Action<IOverlayDialog> ConfirmHandler { set; }
    bool IsShown { get; }
    void SetModal(bool shown);
}

// The character registry and the local character's actor as the menu moves them; the actors
// build them.
public interface IFlowCharacters
{
    // Null when there is none.
    Transform LocalCharacter { get; }
    // Destroys the local character when there is one and makes one of that kind at the registry's
    // local id, at the origin, unturned.
    Transform CreateLocal(int kind);
    void RemoveLocal();
    void RemoveAllButLocal();
    // Stops the local player's coroutines and disables its controller.
    void StopLocalController();
    void SetEquipmentDisplay(Transform character, bool shown);
    // The two character layer masks of the actors, together.
    int CharacterLayers { get; }
    void ApplyEquipment(ItemInfo item, GameObject target);
    // An actor's display name and side (2 the first team, 3 the second); null and 0 when unknown.
    string NameOf(uint actorId);
    int SideOf(uint actorId);
    Transform Find(uint actorId);
    // The local player's character leaves its battle control.
    void EndBattleControl();
}

// The UI root's parts that a battle's panels use, which the front screens build.
public interface IBattleRoot
{
    // The timer label the countdown writes, and the root's two HUD groups.
    SpriteText TimerLabel { get; }
    GameObject HudGroup(int group);
    void ShowGainText(Transform over, string text);
}

// A screen's gift dialog: it shows one gift and says when the player closed it.
public interface IGiftDialog
{
    void Show(bool flag, GiftInfo entry);
    bool IsClosed { get; }
}

// Where the flow reaches the screens and actors built beside it; each is installed by its owner
// when it wakes, and the flow goes without while it is missing.
public static class FlowLinks
{
    // The overlay dialog shown in front of that camera at that depth; null without a UI root.
    public static Func<Transform, float, IOverlayDialog> ShowOverlay;
    // Raises the UI root's modal blocker under the transform, or lowers it.
    public static Action<Transform, bool> SetModalBlocker;
    // The screens' display model of an item at that scale; null when none is made.
    public static Func<TolvarItemDef.ItemData, float, GameObject> BuildItemModel;
    public static IFlowCharacters Characters;
    // The local character's own energy refill rate; null while no character can tell it.
    public static Func<float> EnergyRegenBase;
    public static IBattleRoot BattleRoot;
    // Answers the dialog on top as a tap on it would; false when none shows.
    public static Func<bool> DismissTopDialog;
    // Escape is the back button of every screen.
    public const KeyCode BackKey = KeyCode.Escape;

    public static bool DismissDialog() { return DismissTopDialog != null && DismissTopDialog(); }

    public static void Block(Transform under, bool raised)
    {
        if (SetModalBlocker != null)
            SetModalBlocker(under, raised);
    }

    public static IOverlayDialog Overlay(Transform camera, float depth)
    {
        return ShowOverlay == null || camera == null ? null : ShowOverlay(camera, depth);
    }

    // The first component of the object that answers as T, for components that implement a link.
    public static T Find<T>(GameObject owner)
        where T : class
    {
        if (owner == null)
            return null;
        foreach (Component component in owner.GetComponents(typeof(MonoBehaviour)))
        {
            var found = component as T;
            if (found != null)
                return found;
        }
        return null;
    }
}
