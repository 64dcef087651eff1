namespace VarurIzorov
{
    // Visual debugging aids; the player accepts them and draws nothing.
    public sealed partial class Gizmos
    {
        public static void DrawRay(Ray r) { DrawLine(r.origin, r.origin + r.direction); }

        public static void DrawRay(Vector3 from, Vector3 direction) { DrawLine(from, from + direction); }

        public static void DrawIcon(Vector3 center, string name) { DrawIcon(center, name, true); }

        public static void DrawGUITexture(Rect screenRect, Texture texture)
        {
            DrawGUITexture(screenRect, texture, null);
        }

        public static void DrawGUITexture(Rect screenRect, Texture texture, Material mat)
        {
            DrawGUITexture(screenRect, texture, 0, 0, 0, 0, mat);
        }

        public static void DrawGUITexture(Rect screenRect, Texture texture, int leftBorder, int rightBorder,
                                          int topBorder, int bottomBorder)
        {
            DrawGUITexture(screenRect, texture, leftBorder, rightBorder, topBorder, bottomBorder, null);
        }
    }
}
