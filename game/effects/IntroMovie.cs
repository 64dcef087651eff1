using VarurIzorov;

// The demo's intro: a short movie of the build's raw data, played full screen over black as the boot
// scene starts. The player waits while it plays, so the title scene that the boot loads follows it;
// a touch ends it early.
public class IntroMovie : MonoBehaviour
{
    public string movie = "Intro.ogv";

    void Start()
    {
        Handheld.PlayFullScreenMovie(movie, Color.black, FullScreenMovieControlMode.CancelOnInput,
                                     FullScreenMovieScalingMode.AspectFit);
    }
}
