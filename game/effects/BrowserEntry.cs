using VarurIzorov;

// A looping effect of the prefab browser: its hidden copy, the copy's particle systems, and whether
// its toggle is on now and was on at the last GUI pass.
public class BrowserEntry
{
    public string name;
    public GameObject instance;
    public ParticleSystem[] particleSystems;
    public bool selected;
    public bool wasSelected;
}
