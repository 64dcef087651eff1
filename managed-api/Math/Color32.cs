using System;

namespace VarurIzorov
{
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        // Truncated, not rounded: 0.999 gives 254; a NaN channel gives 0.
        public static implicit operator Color32(Color c)
        {
            return new Color32(ToByte(Mathf.Clamp01(c.r) * 255F), ToByte(Mathf.Clamp01(c.g) * 255F),
                               ToByte(Mathf.Clamp01(c.b) * 255F), ToByte(Mathf.Clamp01(c.a) * 255F));
        }

        public static implicit operator Color(Color32 c)
        {
            return new Color(c.r / 255F, c.g / 255F, c.b / 255F, c.a / 255F);
        }

        public static Color32 Lerp(Color32 a, Color32 b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color32(ToByte(a.r + (b.r - a.r) * t), ToByte(a.g + (b.g - a.g) * t),
                               ToByte(a.b + (b.b - a.b) * t), ToByte(a.a + (b.a - a.a) * t));
        }

        // The low 8 bits of the value truncated toward zero; the runtime's cast of NaN has no set low bits.
        static byte ToByte(double value) { return unchecked((byte)(uint)value); }

        public override string ToString() { return String.Format(Color.kFormatText, r, g, b, a); }

        public string ToString(string format)
        {
            return String.Format(Color.kFormatText, r.ToString(format), g.ToString(format), b.ToString(format),
                                 a.ToString(format));
        }
    }
}
