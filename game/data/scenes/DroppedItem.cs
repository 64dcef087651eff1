using System;
using System.Collections;
using VarurIzorov;
using Object = VarurIzorov.Object;
using Random = VarurIzorov.Random;

// An item on the ground of a battle: it falls with its clip and sound, tumbling, snaps to the
// ground and waits for the local player's touch; offline the touch picks it up at once, online it
// asks the server, whose answer collects it. Collecting attaches it to the collector, plays the
// pick-up effect, announces and uses the item and gives the object back, once however many
// collectors or answers reach it. The item manager creates and rolls it; the scene above the game
// data is reached through DataLinks.
public class DroppedItem : MonoBehaviour
{
    [Serializable]
    public class Settings
    {
        public AudioClip DropSound;
        public AudioClip LandSound;
        public TolvarItemDef.ItemType Type;
        public float AnimationSpeed = 1;
    }

    const float StartGap = 0.15f;
    const float DropVolume = 1.5f;
    const float LandVolume = 1.0f;
    const float RayHeight = 2.0f;
    const float RayLength = 10.0f;
    const float GroundClearance = 0.1f;
    const float ColliderDelay = 0.15f;
    const string CollectedFormat = "Item {0} collected";

    public static IUiRoot ui;

    public Settings settings = new Settings();
    public TolvarItemDef.ItemData definition;
    public Transform model;
    public Transform attachedTo;
    public float spinSpeed = 2400;
    public bool spinning;
    public Vector3 landingPoint;
    public int dropId = -1;
    bool collected;

    protected virtual void Awake()
    {
        if (GameDataManager.Instance == null)
        {
            enabled = false;
            return;
        }
        definition = ItemManager.Instance.GetItemData(settings.Type);
    }

    protected virtual void Start()
    {
        if (!DataLinks.Alive(ui))
            ui = DataLinks.UiRoot;
    }

    void Update()
    {
        if (spinning)
            transform.Rotate(spinSpeed * Time.deltaTime, 0, 0);
    }

    // True once collected, or taken by another player: it takes no second pick-up.
    public bool IsCollected
    {
        get {
            return collected;
        }
    }

    public void SetLandingPoint(float x, float y, float z) { landingPoint = new Vector3(x, y, z); }

    public void SetDropId(int id) { dropId = id; }

    public int GetDropId() { return dropId; }

    public void AttachTo(Transform collector)
    {
        attachedTo = collector;
        transform.parent = collector;
    }

    public void StartDropSequence(Quaternion rest, int index)
    {
        collected = false;
        StartCoroutine(DropSequence(rest, index));
    }

    public void PlaySound(AudioClip clip, float volume)
    {
        IDropWorld world = DataLinks.Drops;
        if (clip != null && world != null)
            world.PlayClip(clip, transform.position, volume, Random.Range(0.98f, 1.02f));
    }

    IEnumerator DropSequence(Quaternion rest, int index)
    {
        SetColliderEnabled(false);
        var restRenderer = GetComponent(typeof(ParticleRenderer)) as Renderer;
        var glow = GetComponent(typeof(Light)) as Behaviour;
        Renderer body = renderer;
        if (restRenderer != null)
            restRenderer.enabled = false;
        if (glow != null)
            glow.enabled = false;
        if (body != null)
            body.enabled = false;
        if (index != 0)
            yield return new WaitForSeconds(index * StartGap);
        if (body != null)
            body.enabled = true;
        PlaySound(settings.DropSound, DropVolume);
        if (model == null)
            yield break;
        float duration = PlayFallClip();
        spinning = true;
        Vector3 start = transform.position;
        for (float t = 0; t < duration;)
        {
            yield return null;
            t += Time.deltaTime;
            transform.position = start + model.localPosition;
        }
        if (model.animation != null)
            model.animation.Stop();
        PlaySound(settings.LandSound, LandVolume);
        transform.position = GroundPoint(transform.position);
        transform.localRotation = rest;
        spinning = false;
        if (restRenderer != null)
            restRenderer.enabled = true;
        if (glow != null)
            glow.enabled = true;
        OnLanded();
        yield return new WaitForSeconds(ColliderDelay);
        SetColliderEnabled(true);
    }

    // One of the model's clips at the settings' speed; its length at that speed, 0 without one.
    float PlayFallClip()
    {
        Animation clips = model.animation;
        if (clips == null)
            return 0;
        int k = Random.Range(0, clips.GetClipCount());
        int i = 0;
        foreach (AnimationState state in clips)
        {
            if (i++ != k)
                continue;
            state.speed = settings.AnimationSpeed;
            clips.Play(state.name);
            return state.length / state.speed;
        }
        return 0;
    }

    Vector3 GroundPoint(Vector3 position)
    {
        IDropWorld world = DataLinks.Drops;
        RaycastHit hit;
        if (world != null &&
            Physics.Raycast(position + Vector3.up * RayHeight, Vector3.down, out hit, RayLength, world.GroundLayers))
            return hit.point + Vector3.up * GroundClearance;
        return landingPoint + Vector3.up * GroundClearance;
    }

    void SetColliderEnabled(bool on)
    {
        if (collider != null)
            collider.enabled = on;
    }

    void OnTriggerEnter(Collider other) { OnTouched(other); }

    public void OnTouched(Collider other)
    {
        IDropWorld world = DataLinks.Drops;
        IDropCollector player = world == null ? null : world.LocalPlayer;
        if (collected || player == null || other.gameObject.transform != player.Transform || !player.IsAlive)
            return;
        if (world.Offline)
            player.PickUp(this, 0);
        else if (dropId >= 0)
        {
            world.SendPickUp(dropId, (uint)definition.Type);
            SetColliderEnabled(false);
        }
    }

    // False when it was collected already (a second collector or an echoed answer): the item is
    // then neither announced nor used again.
    public bool Collect(Transform collector)
    {
        if (collected)
            return false;
        collected = true;
        AttachTo(collector);
        SetColliderEnabled(false);
        if (DataLinks.Alive(ui))
            ui.PlayPickupEffect(transform, collector);
        IDropWorld world = DataLinks.Drops;
        IDropCollector player = world == null ? null : world.LocalPlayer;
        bool local = player != null && collector == player.Transform;
        if (local && definition.Category != TolvarItemDef.ItemCategory.Gold && DataLinks.Alive(ui))
            ui.ShowItemAcquired(definition);
        if (definition.Usable)
            Use(local ? player : null);
        if (local)
            GameLog.Log(CollectedText);
        Release();
        return true;
    }

    // The game log's line when the local player collects it.
    public virtual string CollectedText
    {
        get {
            return string.Format(CollectedFormat, (int)settings.Type);
        }
    }

    // Another player took it: it goes without being announced or used here.
    public void TakenElsewhere()
    {
        if (collected)
            return;
        collected = true;
        SetColliderEnabled(false);
        Release();
    }

    // Consumes one of this type from the current character's inventory.
    public virtual void Use(IDropCollector collector)
    {
        qirn.Game.ItemInfo item = GameState.FindItem((uint)settings.Type);
        if (item != null && item.Count > 0)
        {
            item.Count = item.Count - 1;
            GameState.MarkDirty();
            if (collector != null)
            {
                collector.ShowItemCount(item.ItemType, item.Count, true);
                if (item.Count == 0)
                    collector.RemoveItemByType(item.ItemType);
            }
        }
        GameDataManager data = GameDataManager.Instance;
        if (data != null && data.SaveOnChange)
            GameState.SaveGame();
    }

    public virtual void Release()
    {
        if (attachedTo != null)
        {
            transform.parent = null;
            attachedTo = null;
        }
        IDropPool pool = ItemManager.Instance.GetPool(definition == null ? settings.Type : definition.Type);
        if (pool == null || !pool.GiveBack(gameObject))
            Destroy(gameObject);
    }

    public virtual void Roll() {}

    public virtual void OnLanded() {}
}
