using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Arrows at the screen's edge pointing at actors off screen: monsters that have woken, or in the
// team battle the local player's side, whose arrows blink red while they are hit. Placed in the
// root's local space, one unit a screen pixel with the origin at the screen's centre, each clear of
// the battle's buttons and of the arrows before it.
public partial class UIRootController
{
    public const int MonsterKind = 9;
    const int EnemyBatch = 6, AllyPool = 3;
    const float BlinkInterval = 0.5f;
    // A control this share of the screen across or more is a panel or an overlay, not a button an
    // arrow would hide.
    const float PanelShare = 0.5f;

    public Transform enemyIndicatorPrefab;
    public Transform allyIndicatorPrefab;
    public readonly List<Transform> enemyIndicators = new List<Transform>();
    public readonly List<Transform> allyIndicators = new List<Transform>();
    public Color allyIndicatorColor = Color.white;
    public float lastBlinkTime;
    // The buttons on the UI camera's layers, found again at each blink: the HUD's, the skill strip's
    // and those of a menu over the battle.
    readonly List<UIButton> shownButtons = new List<UIButton>();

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
        Vector2 screen = ScreenInLocalUnits();
        if (!OnScreen(viewport))
            PlaceIndicator(allyIndicators[0], viewport, screen, 0, ButtonsInLocalUnits(screen, true));
    }

    // An arrow at the screen's edge towards a point off the screen, moved along the edge clear of
    // what is taken; the viewport point of one behind the camera is turned about. False where the
    // edge has no room left: the arrows standing there point the same way.
    static bool PlaceIndicator(Transform arrow, Vector3 viewport, Vector2 screen, int number, List<Rect> taken)
    {
        if (viewport.z < 0f)
        {
            viewport.x = -viewport.x;
            viewport.y = -viewport.y;
        }
        var sprite = arrow.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        float width = sprite == null ? 0f : sprite.width, height = sprite == null ? 0f : sprite.height;
        float angle = IndicatorAngle(viewport);
        Vector3 place = IndicatorPlace(viewport, screen.x, screen.y, width, height, number);
        bool side = Mathf.Abs(angle) == 90f;
        if (!ClearPlace(ref place, side ? new Vector2(height, width) : new Vector2(width, height), side, screen, taken))
            return false;
        arrow.gameObject.active = true;
        arrow.localPosition = place;
        arrow.localRotation = Quaternion.AngleAxis(angle, Vector3.forward);
        return true;
    }

    // The nearest place along the edge (up and down a side edge, across the top or the bottom) where
    // an arrow of the size drawn overlaps nothing taken and stays on the screen; it is then taken.
    public static bool ClearPlace(ref Vector3 place, Vector2 size, bool sideEdge, Vector2 screen, List<Rect> taken)
    {
        float step = sideEdge ? size.y : size.x;
        if (step <= 0f)
            return true;
        float reach = ((sideEdge ? screen.y : screen.x) - step) / 2f;
        float start = sideEdge ? place.y : place.x;
        for (int k = 0; k * step <= 2f * reach; k++)
            for (int sign = 1; sign >= -1; sign -= 2)
            {
                float along = start + sign * k * step;
                if (Mathf.Abs(along) > reach + 0.01f || (k == 0 && sign < 0))
                    continue;
                Vector3 at = sideEdge ? new Vector3(place.x, along, place.z) : new Vector3(along, place.y, place.z);
                var box = new Rect(at.x - size.x / 2f, at.y - size.y / 2f, size.x, size.y);
                if (!taken.Exists(other => Meet(other, box)))
                {
                    place = at;
                    taken.Add(box);
                    return true;
                }
            }
        return false;
    }

    // Boxes that only touch leave each other whole.
    static bool Meet(Rect a, Rect b)
    {
        return a.xMax > b.xMin && a.xMin < b.xMax && a.yMax > b.yMin && a.yMin < b.yMax;
    }

    // The shown buttons' boxes in the root's local units, those of panels and overlays left out.
    List<Rect> ButtonsInLocalUnits(Vector2 screen, bool findAgain)
    {
        Camera view = UIManager.Exists ? UIManager.Instance.FirstUICamera : null;
        if (findAgain)
        {
            shownButtons.Clear();
            foreach (Object found in FindObjectsOfType(typeof(UIButton)))
            {
                var button = (UIButton)found;
                if (view != null && (view.cullingMask & (1 << button.gameObject.layer)) != 0)
                    shownButtons.Add(button);
            }
        }
        var boxes = new List<Rect>();
        foreach (UIButton button in shownButtons)
        {
            if (button == null || !button.gameObject.active || button.IsHidden || button.Tint.a <= 0f ||
                button.renderer == null || !button.renderer.enabled)
                continue;
            Bounds drawn = button.renderer.bounds;
            Vector3 a = transform.InverseTransformPoint(drawn.min), b = transform.InverseTransformPoint(drawn.max);
            Rect box =
                Rect.MinMaxRect(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y));
            if (box.width < PanelShare * screen.x && box.height < PanelShare * screen.y)
                boxes.Add(box);
        }
        return boxes;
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
        List<Rect> taken = null;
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
            if (taken == null)
                taken = ButtonsInLocalUnits(screen, blink || shownButtons.Count == 0);
            if (!PlaceIndicator(pool[next], viewport, screen, next, taken))
                continue;
            var sprite = pool[next].GetComponent(typeof(SpriteRoot)) as SpriteRoot;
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
