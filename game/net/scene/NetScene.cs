// Where the conversations find the scene's characters, items, screens and battle panel. Each is
// installed by the part of the game that owns it; null while the scene has none.
public static class NetScene
{
    public static INetCharacters Characters;
    public static INetActors Actors;
    public static INetMobs Mobs;
    public static INetItems Items;
    public static INetScreens Screens;
    public static IBattlePanel Battle;
    public static IPublisherServices Publisher;
}
