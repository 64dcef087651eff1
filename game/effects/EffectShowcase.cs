using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text.RegularExpressions;
using VarurIzorov;

// Lets a viewer browse the effect prefabs on a stage: a one-line toolbar, the arrow keys to step
// through the list, a click on the stage to spawn the current effect there, and an automatic mode that
// keeps spawning it along a line or at random in a square.
public class EffectShowcase : MonoBehaviour
{
    public const string SpawnRoutine = "SpawnAutomatically";
    // What the interval field keeps of what is typed.
    public const string IntervalFilter = "[^0-9.]";
    // Effects drawn on the ground look best on the alternate stage material.
    public const string AlternateNamePart = "Ground";
    public const float SlowTimeScale = 0.33f;
    const float MaxClickDistance = 9999;
    const int IntervalMaxLength = 10;
    static readonly string[] RotationCaptions = { "Rotation: off", "Rotation: on" };
    static readonly string[] AutoSpawnCaptions = { "Auto spawn: off", "Auto spawn: on" };
    static readonly string[] StageCaptions = { "Stage: off", "Stage: on" };
    static readonly string[] SlowMotionCaptions = { "Slow motion: off", "Slow motion: on" };

    public static bool rotationEnabled;

    public Material normalMaterial;
    public Material alternateMaterial;
    public GameObject[] effectPrefabs;
    // Heights by the beginning of an effect's name, tried in this order.
    public List<KeyValuePair<string, float>> spawnHeights = new List<KeyValuePair<string, float>> {
        Height("Dust", 0.15f),   Height("Fire", 1),         Height("Smoke", 1),      Height("Lightning", 2),
        Height("Magic", 1.5f),   Height("Explosion", 2.5f), Height("Spark", 1),      Height("Flame", 1),
        Height("Steam", 1),      Height("Ripple", 0.05f),   Height("Puddle", 0.05f), Height("Meteor", 2),
        Height("Portal", 1.5f),  Height("Water", 1),        Height("Tornado", 2),    Height("Glow", 1),
        Height("Scorch", 0.05f), Height("Decal", 0.05f),    Height("Crater", 0.05f), Height("Aura", 2)
    };
    public string intervalText = "1";
    public bool linePlacement = true;
    public float lineStep = 1;
    public float placementRange = 5;
    public float lineOffset = -5;
    public int currentIndex;
    public bool autoSpawning;
    public bool slowMotion;

    float m_Interval = 1;

    static KeyValuePair<string, float> Height(string namePrefix, float height)
    {
        return new KeyValuePair<string, float>(namePrefix, height);
    }

    // The seconds between automatic spawns: the interval text while it reads as a number, else the
    // last one that did, so that a half-typed text does not end the spawning.
    public float interval
    {
        get {
            float parsed;
            if (float.TryParse(intervalText, NumberStyles.Float, CultureInfo.InvariantCulture, out parsed) &&
                !float.IsNaN(parsed) && !float.IsInfinity(parsed))
                m_Interval = parsed;
            return m_Interval;
        }
    }

    void OnGUI()
    {
        GUILayout.BeginFixedArea(new Rect(5, 20, Screen.width - 10, 30));
        GUILayout.BeginRowGroup();
        GUILayout.Label("Effect", GUILayout.FixedWidth(50));
        if (GUILayout.Button("<", GUILayout.FixedWidth(20)))
            ShowPrevious();
        GUILayout.Label(CurrentPrefab() != null ? CurrentPrefab().name : "", GUILayout.FixedWidth(190));
        if (GUILayout.Button(">", GUILayout.FixedWidth(20)))
            ShowNext();
        GUILayout.Label("Click the stage to spawn");
        if (GUILayout.Button(Caption(RotationCaptions, rotationEnabled), GUILayout.FixedWidth(140)))
            rotationEnabled = !rotationEnabled;
        if (GUILayout.Button(Caption(AutoSpawnCaptions, autoSpawning), GUILayout.FixedWidth(140)))
            SetAutoSpawning(!autoSpawning);
        intervalText = Regex.Replace(GUILayout.TextField(intervalText, IntervalMaxLength, GUILayout.FixedWidth(42)),
                                     IntervalFilter, "");
        Renderer stage = renderer;
        if (stage != null && GUILayout.Button(Caption(StageCaptions, stage.enabled), GUILayout.FixedWidth(90)))
            stage.enabled = !stage.enabled;
        if (GUILayout.Button(Caption(SlowMotionCaptions, slowMotion), GUILayout.FixedWidth(100)))
            SetSlowMotion(!slowMotion);
        GUILayout.EndRowGroup();
        GUILayout.EndFixedArea();
    }

    static string Caption(string[] captions, bool on) { return captions[on ? 1 : 0]; }

    void Update()
    {
        if (Input.GetKeyDown(KeyCode.LeftArrow))
            ShowPrevious();
        else if (Input.GetKeyDown(KeyCode.RightArrow))
            ShowNext();
    }

    void OnMouseDown() { HandleClick(); }

    // A click on the stage spawns the current effect where the pointer's ray meets it.
    public void HandleClick()
    {
        Camera main = Camera.main;
        if (main == null || collider == null)
            return;
        RaycastHit hit;
        if (!collider.Raycast(main.ScreenPointToRay(Input.mousePosition), out hit, MaxClickDistance))
            return;
        GameObject spawned = SpawnCurrent();
        if (spawned != null)
            spawned.transform.position = hit.point + spawned.transform.position;
    }

    GameObject CurrentPrefab()
    {
        return effectPrefabs != null && currentIndex >= 0 && currentIndex < effectPrefabs.Length
                   ? effectPrefabs[currentIndex]
                   : null;
    }

    // A copy of the current effect, standing at its height above the origin.
    public GameObject SpawnCurrent()
    {
        GameObject prefab = CurrentPrefab();
        if (prefab == null)
            return null;
        var spawned = (GameObject)Instantiate(prefab);
        spawned.transform.position = new Vector3(0, HeightOf(spawned.name), 0);
        return spawned;
    }

    public float HeightOf(string effectName)
    {
        foreach (KeyValuePair<string, float> height in spawnHeights)
            if (effectName.StartsWith(height.Key, System.StringComparison.Ordinal))
                return height.Value;
        return 0;
    }

    public void ShowPrevious() { Show(currentIndex - 1); }

    public void ShowNext() { Show(currentIndex + 1); }

    void Show(int index)
    {
        if (effectPrefabs == null || effectPrefabs.Length == 0)
            return;
        currentIndex = index < 0 ? effectPrefabs.Length - 1 : index >= effectPrefabs.Length ? 0 : index;
        Renderer stage = renderer;
        if (stage != null)
            stage.material = UsesAlternateMaterial(CurrentPrefab()) ? alternateMaterial : normalMaterial;
    }

    bool UsesAlternateMaterial(GameObject prefab)
    {
        if (prefab == null)
            return false;
        string name = prefab.name;
        return name.Contains(AlternateNamePart) || name == spawnHeights[17].Key || name == spawnHeights[18].Key;
    }

    public void SetAutoSpawning(bool on)
    {
        autoSpawning = on;
        if (on)
            StartCoroutine(SpawnRoutine);
        else
            StopCoroutine(SpawnRoutine);
    }

    // Slow motion and back restore the normal pace, whatever the time scale was before.
    public void SetSlowMotion(bool on)
    {
        slowMotion = on;
        Time.timeScale = on ? SlowTimeScale : 1;
    }

    IEnumerator SpawnAutomatically()
    {
        while (true)
        {
            GameObject spawned = SpawnCurrent();
            if (spawned != null)
                spawned.transform.position = NextPlacement(spawned.transform.position.y);
            yield return new WaitForSeconds(interval);
        }
    }

    // Along the line the spawns step down from the offset and wrap from one end to the other; else
    // they land anywhere in the square around the stage.
    Vector3 NextPlacement(float height)
    {
        Vector3 stage = transform.position;
        if (!linePlacement)
            return stage + new Vector3(Random.Range(-placementRange, placementRange), height,
                                       Random.Range(-placementRange, placementRange));
        Vector3 at = stage + new Vector3(lineOffset, height, 0);
        lineOffset -= lineStep;
        if (lineOffset < -placementRange)
            lineOffset = placementRange;
        return at;
    }
}
