using VarurIzorov;

// The four skill buttons of the battle HUD as UI kit buttons drawn from the UI atlas: button n
// shows the cells "skill-n" and "skill-n-lit" when pressed, all of them "skill-off" when inactive.
// They are named as the player's character looks for them ("SkillButton1" to "SkillButton4"), and
// are made at wake-up, before a character spawned into the scene looks.
public class SkillButtonStrip : MonoBehaviour
{
    public const int ButtonCount = 4;

    public StateSprite atlasFrames;
    public Material atlasMaterial;
    public float buttonSize = 40f;
    public float spacing = 48f;

    UIButton[] buttons = new UIButton[ButtonCount];

    public UIButton GetButton(int index) { return index >= 0 && index < ButtonCount ? buttons[index] : null; }

    void Awake()
    {
        if (atlasFrames == null || atlasMaterial == null)
        {
            GameLog.LogError("The skill buttons " + name + " have no atlas to draw with");
            return;
        }
        for (int i = 0; i < ButtonCount; i++)
        {
            string cell = "skill-" + (i + 1);
            buttons[i] = MakeButton(PlayerCharacterController.SkillButtonName + (i + 1),
                                    new Vector3(-i * spacing, 0f, 0f), cell, cell, cell + "-lit", "skill-off");
        }
    }

    UIButton MakeButton(string buttonName, Vector3 localPosition, params string[] cells)
    {
        var child = new GameObject(buttonName);
        child.layer = gameObject.layer;
        child.transform.parent = transform;
        child.transform.localPosition = localPosition;
        child.transform.localRotation = Quaternion.identity;
        // Inactive while it is filled, so that it wakes with its frames.
        child.active = false;
        var button = (UIButton)child.AddComponent(typeof(UIButton));
        for (int i = 0; i < cells.Length; i++)
            button.States[i].frames = new[] { Frame(cells[i]) };
        button.width = buttonSize;
        button.height = buttonSize;
        child.active = true;
        button.SetMaterial(atlasMaterial);
        button.Start();
        return button;
    }

    SpriteFrameRecord Frame(string cell)
    {
        foreach (StateAnimation state in atlasFrames.states)
            if (state.name == cell && state.frames != null && state.frames.Length > 0)
                return state.frames[0];
        GameLog.LogError("The UI atlas has no cell " + cell);
        return new SpriteFrameRecord();
    }
}
