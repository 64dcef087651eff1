namespace VarurIzorov
{
    // The body the physics engine moves. Every value lives in the engine's rigid body.
    public partial class Rigidbody : Component
    {
        public void SetMaxAngularVelocity(float a) { maxAngularVelocity = a; }

        public void AddForce(Vector3 force) { INTERNAL_CALL_AddForce(this, ref force, ForceMode.Force); }

        public void AddForce(float x, float y, float z, ForceMode mode) { AddForce(new Vector3(x, y, z), mode); }

        public void AddForce(float x, float y, float z) { AddForce(new Vector3(x, y, z), ForceMode.Force); }

        public void AddRelativeForce(Vector3 force)
        {
            INTERNAL_CALL_AddRelativeForce(this, ref force, ForceMode.Force);
        }

        public void AddRelativeForce(float x, float y, float z, ForceMode mode)
        {
            AddRelativeForce(new Vector3(x, y, z), mode);
        }

        public void AddRelativeForce(float x, float y, float z)
        {
            AddRelativeForce(new Vector3(x, y, z), ForceMode.Force);
        }

        public void AddTorque(Vector3 torque) { INTERNAL_CALL_AddTorque(this, ref torque, ForceMode.Force); }

        public void AddTorque(float x, float y, float z, ForceMode mode) { AddTorque(new Vector3(x, y, z), mode); }

        public void AddTorque(float x, float y, float z) { AddTorque(new Vector3(x, y, z), ForceMode.Force); }

        public void AddRelativeTorque(Vector3 torque)
        {
            INTERNAL_CALL_AddRelativeTorque(this, ref torque, ForceMode.Force);
        }

        public void AddRelativeTorque(float x, float y, float z, ForceMode mode)
        {
            AddRelativeTorque(new Vector3(x, y, z), mode);
        }

        public void AddRelativeTorque(float x, float y, float z)
        {
            AddRelativeTorque(new Vector3(x, y, z), ForceMode.Force);
        }

        public void AddForceAtPosition(Vector3 force, Vector3 position)
        {
            INTERNAL_CALL_AddForceAtPosition(this, ref force, ref position, ForceMode.Force);
        }

        public void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                      float upwardsModifier)
        {
            AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier, ForceMode.Force);
        }

        public void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius)
        {
            AddExplosionForce(explosionForce, explosionPosition, explosionRadius, 0f, ForceMode.Force);
        }

        public bool SweepTest(Vector3 direction, out RaycastHit hitInfo)
        {
            return INTERNAL_CALL_SweepTest(this, ref direction, out hitInfo, Mathf.Infinity);
        }

        public RaycastHit[] SweepTestAll(Vector3 direction)
        {
            return INTERNAL_CALL_SweepTestAll(this, ref direction, Mathf.Infinity);
        }
    }
}
