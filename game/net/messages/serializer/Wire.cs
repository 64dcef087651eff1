using System;

namespace MessageSerialization
{
    // Value rules the record writers and readers share.
    public static class Wire
    {
        // Widened to double: -0.0 counts as the default, NaN does not.
        public static bool IsDefault(float value)
        {
            return (double)value == 0.0;
        }

        internal static uint ZigZag(int value)
        {
            return (uint)((value << 1) ^ (value >> 31));
        }

        internal static int UnZigZag(uint value)
        {
            return (int)(value >> 1) ^ -(int)(value & 1);
        }

        internal static Exception SubType(object value, Type expected)
        {
            return new InvalidOperationException("Unexpected sub-type: " + value.GetType().FullName + " where " +
                expected.FullName + " is expected");
        }
    }
}
