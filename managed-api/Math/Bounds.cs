using System;

namespace VarurIzorov
{
    // An axis-aligned box by centre and half-size; min and max are computed on each read.
    public partial struct Bounds
    {
        Vector3 boxCenter;
        Vector3 boxExtents;

        public Bounds(Vector3 center, Vector3 size)
        {
            boxCenter = center;
            boxExtents = size * 0.5F;
        }

        public override int GetHashCode() { return center.GetHashCode() ^ (extents.GetHashCode() << 2); }

        public override bool Equals(object other)
        {
            if (!(other is Bounds))
                return false;
            Bounds bounds = (Bounds)other;
            return center.Equals(bounds.center) && extents.Equals(bounds.extents);
        }

        public Vector3 center
        {
            get {
                return boxCenter;
            }
            set {
                boxCenter = value;
            }
        }
        public Vector3 size
        {
            get {
                return boxExtents * 2F;
            }
            set {
                boxExtents = value * 0.5F;
            }
        }
        public Vector3 extents
        {
            get {
                return boxExtents;
            }
            set {
                boxExtents = value;
            }
        }
        public Vector3 min
        {
            get {
                return center - extents;
            }
            set {
                SetMinMax(value, max);
            }
        }
        public Vector3 max
        {
            get {
                return center + extents;
            }
            set {
                SetMinMax(min, value);
            }
        }

        // Nothing is corrected: a min above the max gives negative extents.
        public void SetMinMax(Vector3 min, Vector3 max)
        {
            boxExtents = (max - min) * 0.5F;
            boxCenter = min + boxExtents;
        }

        public void Encapsulate(Vector3 point) { SetMinMax(Vector3.Min(min, point), Vector3.Max(max, point)); }

        public void Encapsulate(Bounds bounds)
        {
            Encapsulate(bounds.center - bounds.extents);
            Encapsulate(bounds.center + bounds.extents);
        }

        public void Expand(float amount)
        {
            amount = amount * 0.5F;
            boxExtents += new Vector3(amount, amount, amount);
        }

        public void Expand(Vector3 amount) { boxExtents += amount * 0.5F; }

        // Touching boxes intersect; any NaN makes the answer false.
        public bool Intersects(Bounds bounds)
        {
            return min.x <= bounds.max.x && max.x >= bounds.min.x && min.y <= bounds.max.y && max.y >= bounds.min.y &&
                   min.z <= bounds.max.z && max.z >= bounds.min.z;
        }

        public bool Contains(Vector3 point) { return Internal_Contains(this, point); }

        public float SqrDistance(Vector3 point) { return Internal_SqrDistance(this, point); }

        // The native writes distance only on a hit.
        static bool Internal_IntersectRay(Ray ray, Bounds bounds, ref float distance)
        {
            return INTERNAL_CALL_Internal_IntersectRay(ref ray, ref bounds, ref distance);
        }

        public bool IntersectRay(Ray ray)
        {
            float distance = 0F;
            return Internal_IntersectRay(ray, this, ref distance);
        }

        // The entry distance is negative when the ray starts inside the box.
        public bool IntersectRay(Ray ray, out float distance)
        {
            distance = 0F;
            return Internal_IntersectRay(ray, this, ref distance);
        }

        public override string ToString()
        {
            return String.Format("Center: {0}, Extents: {1}", boxCenter.ToString(), boxExtents.ToString());
        }

        public string ToString(string format)
        {
            return String.Format("Center: {0}, Extents: {1}", boxCenter.ToString(format), boxExtents.ToString(format));
        }

        public static bool operator ==(Bounds lhs, Bounds rhs)
        {
            return lhs.center == rhs.center && lhs.extents == rhs.extents;
        }

        public static bool operator !=(Bounds lhs, Bounds rhs) { return !(lhs == rhs); }
    }
}
