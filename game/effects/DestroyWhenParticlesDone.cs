using VarurIzorov;

// Destroys its game object once its particle system and those below it have no particles left.
public class DestroyWhenParticlesDone : MonoBehaviour
{
    void Update()
    {
        if (!GetComponent<ParticleSystem>().IsAlive(true))
            Destroy(gameObject);
    }
}
