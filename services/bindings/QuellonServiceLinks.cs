// What the publisher services' manager needs of the game's sound and of the local player's
// character, installed by the code that owns them; until then the manager leaves them alone.
public interface IQuellonSound
{
    // Turns sound effects off and mutes the music.
    void MuteAll();

    // Restores sound effects and music from the saved settings.
    void LoadSoundOptions();
}

// The local player's character controller, as the manager's pause reaches it.
public interface IQuellonPlayerController
{
    void PauseStep();
}
