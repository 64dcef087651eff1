using VarurIzorov;

// Destroys its game object once its children are gone.
public class DestroyWhenNoChildren : MonoBehaviour
{
    void Update()
    {
        if (transform.GetChildCount() == 0)
            Destroy(gameObject);
    }
}
