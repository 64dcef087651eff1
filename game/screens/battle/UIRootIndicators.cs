using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Arrows at the screen's edge pointing at actors off screen: monsters that have woken, or in the
// team battle the local player's side, whose arrows blink red while they are hit. Placed in the
// root's local space, one unit a screen pixel with the origin at the screen's centre.
public partial class UIRootController
{
    public const int MonsterKind = 9;
    const int EnemyBatch = 6, AllyPool = 3;
    const float BlinkInterval = 0.5f;

    public Transform enemyIndicatorPrefab;
    public Transform allyIndicatorPrefab;
    public readonly List<Transform> enemyIndicators = new List<Transform>();
    public readonly List<Transform> allyIndicators = new List<Transform>();
    public Color allyIndicatorColor = Color.white;
    public float lastBlinkTime;

    partial void BuildIndicatorPools()
    {
        GrowIndicators(EnemyBatch, true);
        GrowIndicators(AllyPool, false);
    }

    public void GrowIndicators(int count, bool enemies)
    {
        Transform prefab = enemies ? enemyIndicatorPrefab : allyIndicatorPrefab;
        List<Transform> pool = enemies ? enemyIndicators : allyIndicators;
        Camera camera = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        for (int i = 0; i < count && prefab != null; i++)
        {
            Transform made = MakePooled(prefab, false);
            var sprite = made.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
            if (sprite != null && camera != null)
                sprite.UseCamera(camera);
            pool.Add(made);
        }
    }

    // The edge an off-screen point lies beyond, as the arrow's turn about z; left and right win.
    public static float IndicatorAngle(Vector3 viewport)
    {
        if (viewport.x > 1f)
            return -90f;
        if (viewport.x < 0f)
            return 90f;
        return viewport.y < 0f ? -180f : 0f;
    }

    // The screen's size in the root's local units, in which the arrows are placed: the HUD is laid
    // out in its orthographic camera's units, which are pixels only when the camera's height is the
    // screen's, so the screen is measured through that camera.
    Vector2 ScreenInLocalUnits()
    {
        Camera view = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        float scale = transform.lossyScale.y;
        if (view == null || !view.orthographic || view.orthographicSize <= 0f || scale <= 0f)
            return new Vector2(Screen.width, Screen.height);
        float height = 2f * view.orthographicSize / scale;
        return new Vector2(height * view.aspect, height);
    }

    // Where on the screen's edge the arrow stands, from the centre in the units the screen's size is
    // given in, kept inside the screen by the arrow's own size; the later arrows lie behind the earlier.
    public static Vector3 IndicatorPlace(Vector3 viewport, float screenWidth, float screenHeight, float width,
                                         float height, int number)
    {
        float x = (Mathf.Clamp01(viewport.x) - 0.5f) * screenWidth;
        float y = (Mathf.Clamp01(viewport.y) - 0.5f) * screenHeight;
        float maxX = (screenWidth - width) / 2f, maxY = (screenHeight - height) / 2f;
        return new Vector3(Mathf.Clamp(x, -maxX, maxX), Mathf.Clamp(y, -maxY, maxY), 2.0f + 0.5f * number);
    }

    static bool OnScreen(Vector3 viewport)
    {
        return viewport.x > 0f && viewport.x < 1f && viewport.y > 0f && viewport.y < 1f;
    }

    partial void UpdateIndicators()
    {
        GameDataManager data = GameDataManager.Instance;
        UpdateIndicators(data == null || data.PlayMode != 2);
        if (data != null && data.PlayMode == 1)
            UpdateGoalIndicator();
    }

    // In the tower, where no ally plays beside the player, the floor's goal off the screen has an
    // ally's arrow: where to go before the clock runs out.
    public void UpdateGoalIndicator()
    {
        foreach (Transform indicator in allyIndicators)
            indicator.gameObject.active = false;
        Camera main = Camera.main;
        FloorGoalZone goal = FloorGoalZone.Shown;
        if (main == null || goal == null || allyIndicators.Count == 0)
            return;
        Vector3 viewport = main.WorldToViewportPoint(goal.transform.position);
        if (!OnScreen(viewport))
            PlaceIndicator(allyIndicators[0], viewport, ScreenInLocalUnits(), 0);
    }

    // An arrow at the screen's edge towards a point off the screen; the viewport point of one
    // behind the camera is turned about.
    static SpriteRoot PlaceIndicator(Transform arrow, Vector3 viewport, Vector2 screen, int number)
    {
        if (viewport.z < 0f)
        {
            viewport.x = -viewport.x;
            viewport.y = -viewport.y;
        }
        var sprite = arrow.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        float width = sprite == null ? 0f : sprite.width, height = sprite == null ? 0f : sprite.height;
        arrow.gameObject.active = true;
        arrow.localPosition = IndicatorPlace(viewport, screen.x, screen.y, width, height, number);
        arrow.localRotation = Quaternion.AngleAxis(IndicatorAngle(viewport), Vector3.forward);
        return sprite;
    }

    // Three allies at most are marked: the ally pool is not grown.
    public void UpdateIndicators(bool enemies)
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        Transform local = registry == null ? null : registry.GetLocalCharacter();
        ActorController own = ActorOf(local);
        if (own == null)
            return;
        bool blink = false;
        if (Time.time - lastBlinkTime > BlinkInterval)
        {
            lastBlinkTime = Time.time;
            blink = true;
        }
        List<Transform> pool = enemies ? enemyIndicators : allyIndicators;
        foreach (Transform indicator in pool)
            indicator.gameObject.active = false;
        Camera main = Camera.main;
        if (main == null)
            return;
        Vector2 screen = ScreenInLocalUnits();
        int next = 0;
        // The registry's table as it stood when the walk began.
        foreach (object entry in new ArrayList(registry.GetCharacters().Values))
        {
            var character = entry as Transform;
            ActorController actor = ActorOf(character);
            if (actor == null || actor.IsDead())
                continue;
            if (enemies)
            {
                var monster = character.GetComponent(typeof(TolvarMobAIController)) as TolvarMobAIController;
                if (actor.faction != MonsterKind || monster == null || monster.aiState == (int)MobAIState.Spawning)
                    continue;
            }
            else if (actor.faction != own.faction)
            {
                continue;
            }
            Vector3 viewport = main.WorldToViewportPoint(character.position);
            if (OnScreen(viewport))
                continue;
            if (next == pool.Count)
            {
                if (!enemies)
                    break;
                GrowIndicators(EnemyBatch, true);
                if (next == pool.Count)
                    break;
            }
            SpriteRoot sprite = PlaceIndicator(pool[next], viewport, screen, next);
            if (!enemies && sprite != null)
                BlinkAlly(sprite, actor.state == ActorState.HitLight || actor.state == ActorState.HitHeavy, blink);
            next++;
        }
    }

    void BlinkAlly(SpriteRoot sprite, bool hit, bool blink)
    {
        if (hit)
        {
            if (blink)
                sprite.SetTint(sprite.Tint == allyIndicatorColor ? Color.red : allyIndicatorColor);
        }
        else if (sprite.Tint != allyIndicatorColor)
        {
            sprite.SetTint(allyIndicatorColor);
        }
    }
}
