using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tests.Actors
{
    // A camera drawing into a small target whose pixels are read back.
    public class Pixels
    {
        public readonly int Width, Height;
        public readonly Camera Camera;
        readonly RenderTexture target;

        public Pixels(SceneMaker scene, int width, int height)
        {
            Width = width;
            Height = height;
            GameObject eye = scene.Make("Pixel camera");
            Camera = (Camera)eye.AddComponent(typeof(Camera));
            Camera.backgroundColor = Color.black;
            Camera.clearFlags = CameraClearFlags.SolidColor;
            target = scene.Keep(new RenderTexture(width, height, 16));
            Camera.targetTexture = target;
        }

        public Color[] Read()
        {
            Camera.Render();
            RenderTexture.active = target;
            var read = new Texture2D(Width, Height, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(0, 0, Width, Height), 0, 0, false);
            RenderTexture.active = null;
            Color[] pixels = read.GetPixels();
            Object.DestroyImmediate(read);
            return pixels;
        }

        // An unlit material of one colour, both faces drawn.
        public static Material Flat(Color c)
        {
            return new Material("Shader \"Tests/Flat\" { SubShader { Pass { Cull Off Lighting Off Color (" + c.r +
                                ", " + c.g + ", " + c.b + ", 1) } } }");
        }

        // An unlit textured material.
        public static Material Textured()
        {
            return new Material(
                "Shader \"Tests/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
                "SubShader { Pass { Cull Off Lighting Off SetTexture [_MainTex] { combine texture } } } }");
        }
    }
}
