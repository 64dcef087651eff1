using System.Collections;
using VarurIzorov;

// A flip-book on the renderer's main texture: a sheet of equal cells shown one after another, row
// by row from the top of the texture, by moving the material's texture offset; it may also spin its
// object about its forward axis while it plays.
public class SpriteSheetAnimator : MonoBehaviour
{
    const string FlipRoutine = "FlipCells";
    const string SpinRoutine = "SpinWhilePlaying";

    public int columns;
    public int rows;
    public bool playOnStart;
    public float startDuration = 1.0f;
    public bool loop = true;
    public bool spin;
    public float duration;
    public Vector2 uvOffset;
    protected bool playing;

    public bool IsPlaying
    {
        get {
            return playing;
        }
    }
    public float Duration
    {
        set {
            duration = value;
        }
    }

    public virtual void Start()
    {
        if (playOnStart)
            Play(startDuration, loop);
    }

    public void Play(float cycleDuration, bool looping)
    {
        loop = looping;
        duration = cycleDuration;
        if (columns < 1 || rows < 1)
        {
            Debug.LogError("The sprite sheet of " + name + " needs at least one column and one row.");
            return;
        }
        StartCoroutine(FlipRoutine);
        if (spin)
            StartCoroutine(SpinRoutine);
    }

    public void Stop()
    {
        StopCoroutine(FlipRoutine);
        StopCoroutine(SpinRoutine);
        playing = false;
    }

    public virtual void OnDisable() { Stop(); }

    IEnumerator FlipCells()
    {
        playing = true;
        float sx = 1.0f / columns, sy = 1.0f / rows;
        Material material = renderer.material;
        do
        {
            int column = 0, row = rows - 1;
            material.mainTextureScale = new Vector2(sx, sy);
            uvOffset = new Vector2(0, row * sy);
            for (int cell = 0; cell < columns * rows; ++cell)
            {
                material.mainTextureOffset = uvOffset;
                yield return new WaitForSeconds(duration * sx * sy);
                if (column == columns - 1)
                {
                    column = 0;
                    row = Mathf.Max(row - 1, 0);
                }
                else
                    ++column;
                uvOffset = new Vector2(column * sx, row * sy);
            }
        } while (loop);
        playing = false;
    }

    IEnumerator SpinWhilePlaying()
    {
        while (playing)
        {
            transform.Rotate(0, 0, -360 * Time.deltaTime, Space.Self);
            yield return null;
        }
    }
}
