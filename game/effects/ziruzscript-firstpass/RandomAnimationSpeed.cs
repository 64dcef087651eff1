using VarurIzorov;

// Plays one of its clips, drawn at random, at a random speed.
public class RandomAnimationSpeed : MonoBehaviour
{
    public AnimationClip[] clips;
    public AnimationClip chosenClip;
    public float minSpeed = 0.7f;
    public float maxSpeed = 1.5f;

    void Start()
    {
        if (clips == null || clips.Length == 0)
            return;
        int index = Mathf.Clamp(Mathf.RoundToInt(Random.Range(0, clips.Length)), 0, clips.Length - 1);
        chosenClip = clips[index];
        animation.Play(chosenClip.name);
        animation[chosenClip.name].speed = Random.Range(minSpeed, maxSpeed);
    }
}
