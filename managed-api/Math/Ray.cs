using System;

namespace VarurIzorov
{
    // A half-line whose direction every path keeps normalized.
    public struct Ray
    {
        Vector3 rayOrigin;
        Vector3 rayDirection;

        public Ray(Vector3 origin, Vector3 direction)
        {
            rayOrigin = origin;
            rayDirection = direction.normalized;
        }

        public Vector3 origin
        {
            get {
                return rayOrigin;
            }
            set {
                rayOrigin = value;
            }
        }
        public Vector3 direction
        {
            get {
                return rayDirection;
            }
            set {
                rayDirection = value.normalized;
            }
        }

        public Vector3 GetPoint(float distance) { return origin + direction * distance; }

        public override string ToString()
        {
            return String.Format("Origin: {0}, Dir: {1}", rayOrigin.ToString(), rayDirection.ToString());
        }

        public string ToString(string format)
        {
            return String.Format("Origin: {0}, Dir: {1}", rayOrigin.ToString(format), rayDirection.ToString(format));
        }
    }
}
