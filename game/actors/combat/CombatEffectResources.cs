using VarurIzorov;

// The prefabs and the materials the actor base needs: the weapon-grade effects in two sets, the
// see-through material of actors the camera's view is blocked from and the one of actors fading out.
// Kept across scene loads.
public class CombatEffectResources : MonoBehaviour
{
    static CombatEffectResources instance;

    public GameObject gradeEffect1;
    public GameObject gradeEffect2;
    public GameObject gradeEffect3;
    public GameObject altGradeEffect1;
    public GameObject altGradeEffect2;
    public GameObject altGradeEffect3;
    public Material seeThroughMaterial;
    public Material fadeMaterial;

    public static CombatEffectResources Instance
    {
        get {
            if (instance == null)
            {
                Object found = FindObjectOfType(typeof(CombatEffectResources));
                instance = found != null && found.GetType() == typeof(CombatEffectResources)
                               ? (CombatEffectResources)found
                               : null;
            }
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
    }

    // The effect of weapon grade 1 to 3 from the set asked for; null for any other grade.
    public GameObject GradeEffect(int grade, bool alternate)
    {
        switch (grade)
        {
        case 1: return alternate ? altGradeEffect1 : gradeEffect1;
        case 2: return alternate ? altGradeEffect2 : gradeEffect2;
        case 3: return alternate ? altGradeEffect3 : gradeEffect3;
        default: return null;
        }
    }
}
