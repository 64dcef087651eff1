using System.Collections;
using VarurIzorov;

// Plays a sprite sheet on its object's material, left to right, top row first, then destroys the
// object; it places itself relative to where it was spawned.
public class FlipbookEffect : MonoBehaviour
{
    public Object reserved;
    public float duration;
    public int columns = 1;
    public int rows = 1;
    public Vector3 spawnOffset = Vector3.zero;
    public float yawOffset = 90.0f;
    public Vector2 uvOffset = Vector2.zero;

    void Start()
    {
        transform.position = transform.position + transform.rotation * spawnOffset;
        transform.rotation = Quaternion.Euler(0f, yawOffset, 0f) * transform.rotation;
        StartCoroutine("PlayFlipbook");
    }

    IEnumerator PlayFlipbook()
    {
        float elapsed = 0f;
        float tileW = 1f / Mathf.Max(1, columns);
        float tileH = 1f / Mathf.Max(1, rows);
        float frameTime = duration * tileW * tileH;
        float lastSwitch = 0f;
        int column = 0;
        int row = Mathf.Max(1, rows) - 1;
        Material sheet = renderer != null ? renderer.material : null;
        if (sheet != null)
            sheet.mainTextureScale = new Vector2(tileW, tileH);
        uvOffset = new Vector2(0f, row * tileH);
        while (elapsed < duration)
        {
            if (sheet != null)
                sheet.mainTextureOffset = uvOffset;
            yield return null;
            elapsed += Time.deltaTime;
            if (elapsed - lastSwitch > frameTime)
            {
                if (column == columns - 1)
                {
                    column = 0;
                    row = Mathf.Max(row - 1, 0);
                }
                else
                {
                    column++;
                }
                uvOffset = new Vector2(column * tileW, row * tileH);
                lastSwitch = elapsed;
            }
        }
        Destroy(gameObject);
    }
}
