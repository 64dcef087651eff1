namespace VarurIzorov
{
    public partial class InteractiveCloth : Cloth
    {
        public void AddForceAtPosition(Vector3 force, Vector3 position, float radius)
        {
            AddForceAtPosition(force, position, radius, ForceMode.Force);
        }

        public void AttachToCollider(Collider collider, bool tearable) { AttachToCollider(collider, tearable, false); }

        public void AttachToCollider(Collider collider) { AttachToCollider(collider, false, false); }
    }
}
