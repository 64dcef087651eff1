using System;

namespace VarurIzorov
{
    // The record a style's draw hands the engine, which reads its fields by name.
    internal struct Internal_DrawArguments
    {
        public Texture image;
        public IntPtr target;
        public Rect position;
    }
}
