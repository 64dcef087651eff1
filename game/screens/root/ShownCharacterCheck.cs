using System.Collections.Generic;
using VarurIzorov;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

// What a shot shows of the character against the one that plays: home's line under the stand, the
// bag's name and class, and the figure either stands. The bag, the battle and the shop follow the
// character that plays, so a screen naming another shows the player one character and plays
// another. Each is logged as an error, which fails the play.
public static class ShownCharacterCheck
{
    const string NamedFormat = "The shot {0} names the character \"{1}\" on {2}, where \"{3}\" plays";
    const string FigureFormat = "The shot {0} stands the figure of a {1} on {2}, where a {3} plays";

    public static void Check(string shot)
    {
        if (GameState.GetCurrentCharacter() == null)
            return;
        var shown = new List<Component>();
        foreach (HomeScreen home in Shown<HomeScreen>())
        {
            Compare(shot, home.infoLabel, HomeScreen.CharacterLine());
            shown.Add(home);
        }
        foreach (ShopScreen bag in Shown<ShopScreen>())
        {
            Compare(shot, bag.nameLabel, GameState.GetName());
            Compare(shot, bag.classLabel, ShopScreen.ClassLine());
            shown.Add(bag);
        }
        Transform figure = FlowLinks.Characters == null ? null : FlowLinks.Characters.LocalCharacter;
        var actor = figure == null ? null : figure.GetComponent(typeof(ActorController)) as ActorController;
        eRaceID plays = GameState.GetCharacterKind();
        if (actor != null && actor.raceId != (int)plays)
            foreach (Component screen in shown)
                GameLog.LogError(string.Format(FigureFormat, shot, (eRaceID)actor.raceId,
                                               LanguageManager.PathOf(screen.transform), plays));
    }

    static IEnumerable<T> Shown<T>()
        where T : Component
    {
        foreach (Object found in Object.FindObjectsOfType(typeof(T)))
        {
            var screen = (T)found;
            if (LanguageManager.Shown(screen.transform))
                yield return screen;
        }
    }

    static void Compare(string shot, SpriteText label, string playing)
    {
        if (label != null && LanguageManager.Shown(label.transform) && label.Text != playing)
            GameLog.LogError(
                string.Format(NamedFormat, shot, label.Text, LanguageManager.PathOf(label.transform), playing));
    }
}
