using VarurIzorov;

namespace Pathfinding
{
    // Turns the object with `light`: as a directional light points, or away from any other light.
    public class LightAligned : MonoBehaviour
    {
        public new Light light;

        void Update() { Align(); }

        public void Align()
        {
            if (light == null)
                return;
            Transform own = transform;
            if (light.type == LightType.Directional)
                own.rotation = light.transform.rotation;
            else
                own.LookAt(own.position + (own.position - light.transform.position));
        }
    }
}
