using System.Collections.Generic;
using System.Diagnostics;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Bench
{
    // A label's set-up as a screen makes one (a new object with its filter, renderer and sprite text
    // in a bitmap font, woken, then given its caption), against a plain mesh of the very glyph quads
    // that label draws, made on a new object of its own.
    public class LabelSetUps
    {
        readonly TextAsset font;
        readonly Material material;
        readonly Camera camera;
        readonly string caption;
        readonly List<Object> made = new List<Object>();
        readonly Vector3[] vertices;
        readonly Vector2[] uvs;
        readonly Color[] colors;
        readonly int[] triangles;

        public LabelSetUps(TextAsset font, Material material, Camera camera, string caption)
        {
            this.font = font;
            this.material = material;
            this.camera = camera;
            this.caption = caption;
            Mesh drawn = ((MeshFilter)Label().GetComponent(typeof(MeshFilter))).sharedMesh;
            vertices = drawn.vertices;
            uvs = drawn.uv;
            colors = drawn.colors;
            triangles = drawn.triangles;
            Clear();
        }

        public int Quads
        {
            get {
                return vertices.Length / 4;
            }
        }

        SpriteText Label()
        {
            var gameObject = new GameObject("Label");
            made.Add(gameObject);
            gameObject.active = false;
            gameObject.AddComponent(typeof(MeshFilter));
            ((Renderer)gameObject.AddComponent("MeshRenderer")).sharedMaterial = material;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = font;
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.characterSize = 16;
            text.renderCamera = camera;
            gameObject.active = true;
            text.Text = caption;
            return text;
        }

        // Nanoseconds of count set-ups.
        public long Labels(int count)
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
                Label();
            return watch.Elapsed.Ticks * 100;
        }

        public long GlyphMeshes(int count)
        {
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
            {
                var gameObject = new GameObject("Glyphs");
                made.Add(gameObject);
                var filter = (MeshFilter)gameObject.AddComponent(typeof(MeshFilter));
                ((Renderer)gameObject.AddComponent("MeshRenderer")).sharedMaterial = material;
                var mesh = new Mesh();
                made.Add(mesh);
                mesh.vertices = vertices;
                mesh.uv = uvs;
                mesh.colors = colors;
                mesh.triangles = triangles;
                filter.sharedMesh = mesh;
            }
            return watch.Elapsed.Ticks * 100;
        }

        public void Clear()
        {
            foreach (Object thing in made)
                Object.Destroy(thing);
            made.Clear();
        }
    }
}
