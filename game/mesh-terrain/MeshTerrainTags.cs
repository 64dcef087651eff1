using VarurIzorov;

// Marks for scenery objects; they carry nothing.
public class MeshTerrainTagA : MonoBehaviour
{
}

public class MeshTerrainTagB : MonoBehaviour
{
}
