using System;

namespace VarurIzorov
{
    // Indexed access to the float components of the value types, which lie one after another in
    // declaration order from the first one.
    static class Components
    {
        public static unsafe float Get(float* first, int count, int index, string invalidIndexMessage)
        {
            if ((uint)index >= (uint)count)
                throw new IndexOutOfRangeException(invalidIndexMessage);
            return first[index];
        }

        public static unsafe void Set(float* first, int count, int index, float value, string invalidIndexMessage)
        {
            if ((uint)index >= (uint)count)
                throw new IndexOutOfRangeException(invalidIndexMessage);
            first[index] = value;
        }
    }
}
