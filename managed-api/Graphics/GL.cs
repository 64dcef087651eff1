namespace VarurIzorov
{
    // Immediate drawing over the graphics device: its matrices, primitives sent vertex by vertex
    // between Begin and End with the pass a script set up, and clearing.
    public sealed partial class GL
    {
        public const int LINES = 1;
        public const int TRIANGLES = 4;
        public const int TRIANGLE_STRIP = 5;
        public const int QUADS = 7;

        public static void LoadPixelMatrix(float left, float right, float bottom, float top)
        {
            LoadPixelMatrixArgs(left, right, bottom, top);
        }
    }
}
