using System;

namespace VarurIzorov
{
    public struct Color
    {
        // The decimal form that the text kit's colour tags read back: an opener of five characters, four
        // comma-separated numbers and a closing parenthesis.
        internal const string kFormatText = "RGBA({0}, {1}, {2}, {3})";

        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r, float g, float b, float a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        public Color(float r, float g, float b)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            a = 1F;
        }

        public override string ToString() { return String.Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }

        public string ToString(string format)
        {
            return String.Format(kFormatText, r.ToString(format), g.ToString(format), b.ToString(format),
                                 a.ToString(format));
        }

        public override int GetHashCode() { return ((Vector4)this).GetHashCode(); }

        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color c = (Color)other;
            return r.Equals(c.r) && g.Equals(c.g) && b.Equals(c.b) && a.Equals(c.a);
        }

        public static Color operator +(Color a, Color b)
        {
            return new Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
        }
        public static Color operator -(Color a, Color b)
        {
            return new Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
        }
        public static Color operator*(Color a, Color b)
        {
            return new Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
        }
        public static Color operator*(Color a, float b) { return new Color(a.r * b, a.g * b, a.b * b, a.a * b); }
        public static Color operator*(float b, Color a) { return new Color(a.r * b, a.g * b, a.b * b, a.a * b); }
        public static Color operator /(Color a, float b) { return new Color(a.r / b, a.g / b, a.b / b, a.a / b); }

        public static bool operator ==(Color lhs, Color rhs) { return (Vector4)lhs == (Vector4)rhs; }

        public static bool operator !=(Color lhs, Color rhs) { return (Vector4)lhs != (Vector4)rhs; }

        public static Color Lerp(Color a, Color b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                             a.a + (b.a - a.a) * t);
        }

        public static Color red
        {
            get {
                return new Color(1F, 0F, 0F, 1F);
            }
        }
        public static Color green
        {
            get {
                return new Color(0F, 1F, 0F, 1F);
            }
        }
        public static Color blue
        {
            get {
                return new Color(0F, 0F, 1F, 1F);
            }
        }
        public static Color white
        {
            get {
                return new Color(1F, 1F, 1F, 1F);
            }
        }
        public static Color black
        {
            get {
                return new Color(0F, 0F, 0F, 1F);
            }
        }
        // 235 / 255 and 4 / 255.
        public static Color yellow
        {
            get {
                return new Color(1F, 0.921568632F, 0.0156862754F, 1F);
            }
        }
        public static Color cyan
        {
            get {
                return new Color(0F, 1F, 1F, 1F);
            }
        }
        public static Color magenta
        {
            get {
                return new Color(1F, 0F, 1F, 1F);
            }
        }
        public static Color gray
        {
            get {
                return new Color(0.5F, 0.5F, 0.5F, 1F);
            }
        }
        public static Color grey
        {
            get {
                return new Color(0.5F, 0.5F, 0.5F, 1F);
            }
        }
        public static Color clear
        {
            get {
                return new Color(0F, 0F, 0F, 0F);
            }
        }

        public float grayscale
        {
            get {
                return 0.299F * r + 0.587F * g + 0.114F * b;
            }
        }

        public Color linear
        {
            get {
                return new Color(Mathf.GammaToLinearSpace(r), Mathf.GammaToLinearSpace(g), Mathf.GammaToLinearSpace(b),
                                 a);
            }
        }

        public Color gamma
        {
            get {
                return new Color(Mathf.LinearToGammaSpace(r), Mathf.LinearToGammaSpace(g), Mathf.LinearToGammaSpace(b),
                                 a);
            }
        }

        public static implicit operator Vector4(Color c) { return new Vector4(c.r, c.g, c.b, c.a); }

        public static implicit operator Color(Vector4 v) { return new Color(v.x, v.y, v.z, v.w); }

        public unsafe float this[int index]
        {
            get { fixed(float* first = &r) return Components.Get(first, 4, index, Vector3.kInvalidIndexMessage); }
            set { fixed(float* first = &r) Components.Set(first, 4, index, value, Vector3.kInvalidIndexMessage); }
        }
    }
}
