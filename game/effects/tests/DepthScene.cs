using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // A camera at the origin looking down +z at walls that face it at known distances, each wall's
    // edges on pixel boundaries, so that every pixel centre's depth and world point are known exactly.
    // The camera renders into its own target, through whatever effects sit on it.
    public sealed class DepthScene : IDisposable
    {
        public const int Width = 48, Height = 32;
        public const float Near = 0.5f, Far = 40, FieldOfView = 60;
        const string SolidShader =
            "Shader \"Tests/Solid\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } " +
            "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Color [_Color] } } }";

        const string TexturedShader =
            "Shader \"Tests/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
            "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { SetTexture [_MainTex] { combine texture } } } }";

        struct Wall
        {
            public int X0, Y0, X1, Y1;
            public float Distance;
        }

        public readonly Camera Camera;
        public readonly RenderTexture Target;
        readonly List<Wall> m_Walls = new List<Wall>();
        readonly List<Object> m_Made = new List<Object>();

        public DepthScene(Color background)
        {
            var go = new GameObject("depth camera", typeof(Camera));
            m_Made.Add(go);
            Camera = go.camera;
            Camera.clearFlags = CameraClearFlags.SolidColor;
            Camera.backgroundColor = background;
            Camera.nearClipPlane = Near;
            Camera.farClipPlane = Far;
            Camera.fieldOfView = FieldOfView;
            Target = new RenderTexture(Width, Height, 24);
            m_Made.Add(Target);
            Camera.targetTexture = Target;
        }

        public static bool HasDepthTextures
        {
            get {
                return SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.Depth);
            }
        }

        static float TanHalf
        {
            get {
                return Mathf.Tan(FieldOfView * 0.5f * Mathf.Deg2Rad);
            }
        }

        // The camera-space direction through a point of the target in pixels, of depth 1.
        public static Vector3 Direction(float px, float py)
        {
            return new Vector3((2 * px / Width - 1) * TanHalf * Width / Height, (2 * py / Height - 1) * TanHalf, 1);
        }

        // A wall over the pixels x0 .. x1 - 1 and y0 .. y1 - 1 at the distance, in a solid colour.
        public void AddWall(int x0, int y0, int x1, int y1, float distance, Color colour)
        {
            var material = new Material(SolidShader);
            material.color = colour;
            Place(x0, y0, x1, y1, distance, material);
        }

        // The same in a black and white checker of 8 x 8 squares.
        public void AddCheckeredWall(int x0, int y0, int x1, int y1, float distance)
        {
            var checker = new Texture2D(8, 8, TextureFormat.ARGB32, false);
            m_Made.Add(checker);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    checker.SetPixel(x, y, (x + y) % 2 == 0 ? Color.white : Color.black);
            checker.filterMode = FilterMode.Point;
            checker.Apply();
            var material = new Material(TexturedShader);
            material.mainTexture = checker;
            Place(x0, y0, x1, y1, distance, material);
        }

        void Place(int x0, int y0, int x1, int y1, float distance, Material material)
        {
            Vector3 low = Direction(x0, y0) * distance, high = Direction(x1, y1) * distance;
            GameObject wall = GameObject.CreatePrimitive(PrimitiveType.Cube);
            const float thickness = 0.01f;
            wall.transform.localScale = new Vector3(high.x - low.x, high.y - low.y, thickness);
            wall.transform.position = new Vector3((low.x + high.x) / 2, (low.y + high.y) / 2, distance + thickness / 2);
            wall.renderer.material = material;
            m_Made.Add(wall);
            m_Made.Add(material);
            m_Walls.Add(new Wall { X0 = x0, Y0 = y0, X1 = x1, Y1 = y1, Distance = distance });
        }

        // The eye depth at the pixel's centre: its nearest wall's distance, the far plane where none is.
        public float Distance(int x, int y)
        {
            float nearest = Far;
            foreach (Wall wall in m_Walls)
                if (x >= wall.X0 && x < wall.X1 && y >= wall.Y0 && y < wall.Y1)
                    nearest = Mathf.Min(nearest, wall.Distance);
            return nearest;
        }

        public float Linear01(int x, int y) { return Distance(x, y) / Far; }

        // The world point seen at the pixel's centre (on the far plane where no wall is).
        public Vector3 WorldPoint(int x, int y) { return Direction(x + 0.5f, y + 0.5f) * Distance(x, y); }

        // The effects switched on one frame before: their support checks ask for the depth texture,
        // which the camera then draws before its picture.
        public Image Render(params MonoBehaviour[] effects)
        {
            foreach (MonoBehaviour effect in effects)
                EffectScene.Send(effect, "Start");
            Camera.Render();
            return EffectScene.Read(Target);
        }

        // The camera's own picture, without its effects.
        public Image Plain()
        {
            var switched = new List<Behaviour>();
            foreach (Component component in Camera.GetComponents(typeof(MonoBehaviour)))
            {
                var behaviour = (Behaviour)component;
                if (behaviour.enabled)
                {
                    behaviour.enabled = false;
                    switched.Add(behaviour);
                }
            }
            Camera.Render();
            foreach (Behaviour behaviour in switched)
                behaviour.enabled = true;
            Assert.AreEqual(Width, Target.width);
            return EffectScene.Read(Target);
        }

        public void Dispose()
        {
            Camera.targetTexture = null;
            foreach (Object made in m_Made)
                Object.DestroyImmediate(made);
        }
    }
}
