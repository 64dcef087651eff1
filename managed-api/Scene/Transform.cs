using System.Collections;

namespace VarurIzorov
{
    // A game object's place in the scene. The stored values live in the engine's hierarchy; what is
    // written here is seen by the engine at once. Enumerating a transform yields its children.
    public partial class Transform : Component, IEnumerable
    {
        public Vector3 eulerAngles
        {
            get {
                return rotation.eulerAngles;
            }
            set {
                rotation = Quaternion.Euler(value);
            }
        }

        public Vector3 right
        {
            get {
                return rotation * Vector3.right;
            }
            set {
                rotation = Quaternion.FromToRotation(Vector3.right, value);
            }
        }

        public Vector3 up
        {
            get {
                return rotation * Vector3.up;
            }
            set {
                rotation = Quaternion.FromToRotation(Vector3.up, value);
            }
        }

        public Vector3 forward
        {
            get {
                return rotation * Vector3.forward;
            }
            set {
                rotation = Quaternion.LookRotation(value);
            }
        }

        public Transform FindChild(string name) { return Find(name); }

        public Vector3 TransformDirection(float x, float y, float z)
        {
            return TransformDirection(new Vector3(x, y, z));
        }

        public Vector3 InverseTransformDirection(float x, float y, float z)
        {
            return InverseTransformDirection(new Vector3(x, y, z));
        }

        public Vector3 TransformPoint(float x, float y, float z) { return TransformPoint(new Vector3(x, y, z)); }

        public Vector3 InverseTransformPoint(float x, float y, float z)
        {
            return InverseTransformPoint(new Vector3(x, y, z));
        }

        public void Translate(Vector3 translation) { Translate(translation, Space.Self); }

        public void Translate(Vector3 translation, Space relativeTo)
        {
            if (relativeTo == Space.World)
                position = position + translation;
            else
                position = position + TransformDirection(translation);
        }

        public void Translate(float x, float y, float z) { Translate(x, y, z, Space.Self); }

        public void Translate(float x, float y, float z, Space relativeTo)
        {
            Translate(new Vector3(x, y, z), relativeTo);
        }

        // A transform that is gone counts as none: the translation is then in world space.
        public void Translate(Vector3 translation, Transform relativeTo)
        {
            if (relativeTo != null)
                position = position + relativeTo.TransformDirection(translation);
            else
                position = position + translation;
        }

        public void Translate(float x, float y, float z, Transform relativeTo)
        {
            Translate(new Vector3(x, y, z), relativeTo);
        }

        public void Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space.Self); }

        public void Rotate(Vector3 eulerAngles, Space relativeTo)
        {
            Quaternion turn = Quaternion.Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
            if (relativeTo == Space.Self)
                localRotation = localRotation * turn;
            else
                rotation = rotation * (Quaternion.Inverse(rotation) * turn * rotation);
        }

        public void Rotate(float xAngle, float yAngle, float zAngle) { Rotate(xAngle, yAngle, zAngle, Space.Self); }

        public void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
        {
            Rotate(new Vector3(xAngle, yAngle, zAngle), relativeTo);
        }

        public void Rotate(Vector3 axis, float angle) { Rotate(axis, angle, Space.Self); }

        // The axis of Space.Self is in this transform's own frame.
        public void Rotate(Vector3 axis, float angle, Space relativeTo)
        {
            if (relativeTo == Space.Self)
                RotateAround(transform.TransformDirection(axis), Radians(angle));
            else
                RotateAround(axis, Radians(angle));
        }

        // About a world axis through a world point, in degrees; the position is written first.
        public void RotateAround(Vector3 point, Vector3 axis, float angle)
        {
            Vector3 start = position;
            Quaternion turn = Quaternion.AngleAxis(angle, axis);
            Vector3 offset = turn * (start - point);
            position = point + offset;
            RotateAround(axis, Radians(angle));
        }

        public void LookAt(Transform target) { LookAt(target, Vector3.up); }

        // A target that is gone is ignored.
        public void LookAt(Transform target, Vector3 worldUp)
        {
            if (target != null)
                LookAt(target.position, worldUp);
        }

        public void LookAt(Vector3 worldPosition)
        {
            Vector3 worldUp = Vector3.up;
            INTERNAL_CALL_LookAt(this, ref worldPosition, ref worldUp);
        }

        public IEnumerator GetEnumerator() { return new Enumerator(this); }

        // Degrees to radians, the product formed in double and rounded once.
        static float Radians(float degrees) { return (float)((double)degrees * (double)Mathf.Deg2Rad); }

        // The child count is read at every step, so children removed meanwhile end the walk early.
        sealed class Enumerator : IEnumerator
        {
            readonly Transform outer;
            int currentIndex = -1;

            internal Enumerator(Transform outer) { this.outer = outer; }

            public object Current
            {
                get {
                    return outer.GetChild(currentIndex);
                }
            }

            public bool MoveNext()
            {
                int childCount = outer.childCount;
                return ++currentIndex < childCount;
            }

            public void Reset() { currentIndex = -1; }
        }
    }
}
