using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Keeps the number of real-time lights of a battle scene low: the tagged lights go per-vertex (off
// at the lowest quality), and only the light groups near the character stay active, re-checked
// every few seconds. Sits on the player's character, whose start-up applies the quality.
public class SceneLightController : MonoBehaviour
{
    public const string LightTag = "SceneLight";
    public const string LightGroupTag = "SceneLightGroup";
    const string CullLoopRoutine = "CullLoop";

    public List<GameObject> lightGroups = new List<GameObject>();
    public float cullInterval = 2.0f;
    public float cullRangeSqr = 1000.0f;

    void Start() {}

    void OnLevelWasLoaded(int level)
    {
        if (Array.IndexOf(ActorController.TownLevelNames, Application.loadedLevelName) < 0)
            return;
        StopCoroutine(CullLoopRoutine);
        lightGroups.Clear();
    }

    static bool LowQuality()
    {
        QualityManager quality = QualityManager.Instance;
        return quality == null || quality.Level == 0;
    }

    public void ApplyQuality()
    {
        ApplyToTaggedLights();
        ApplyToLightGroups();
    }

    public void ApplyToTaggedLights()
    {
        bool low = LowQuality();
        foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(LightTag))
        {
            Light light = tagged.GetComponent<Light>();
            if (light == null)
                continue;
            light.renderMode = LightRenderMode.ForceVertex;
            light.enabled = !low;
        }
    }

    public void ApplyToLightGroups()
    {
        bool low = LowQuality();
        foreach (GameObject group in GameObject.FindGameObjectsWithTag(LightGroupTag))
        {
            foreach (Light light in group.GetComponentsInChildren<Light>())
            {
                light.renderMode = LightRenderMode.ForceVertex;
                light.enabled = !low;
            }
            lightGroups.Add(group);
        }
        StopCoroutine(CullLoopRoutine);
        StartCoroutine(CullLoopRoutine);
    }

    // Strictly nearer than the range on the ground plane stays active.
    public void CullLights()
    {
        foreach (GameObject group in lightGroups)
        {
            if (group == null)
                continue;
            Vector3 d = transform.position - group.transform.position;
            d.y = 0f;
            group.SetActiveRecursively(d.sqrMagnitude < cullRangeSqr);
        }
    }

    IEnumerator CullLoop()
    {
        float timer = 0f;
        CullLights();
        while (true)
        {
            yield return null;
            timer += Time.deltaTime;
            if (timer > cullInterval)
            {
                CullLights();
                timer = 0f;
            }
        }
    }
}
