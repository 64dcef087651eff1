using System.IO;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Testing
{
    // A camera's picture read back, and its likeness to a kept picture: the mean difference of the
    // channels and the share of pixels clearly off.
    public static class ScenePicture
    {
        public static Texture2D Take(Camera camera, int width, int height) { return Take(width, height, camera); }

        // The cameras draw in the order given, each over the one before, as a frame layers them.
        public static Texture2D Take(int width, int height, params Camera[] cameras)
        {
            var target = new RenderTexture(width, height, 16);
            foreach (Camera camera in cameras)
            {
                camera.targetTexture = target;
                camera.Render();
                camera.targetTexture = null;
            }
            RenderTexture.active = target;
            var shot = new Texture2D(width, height, TextureFormat.RGB24, false);
            shot.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
            RenderTexture.active = null;
            Object.DestroyImmediate(target);
            return shot;
        }

        // Null when alike, else what differs. The picture taken is left at shotPath for a look.
        public static string Differences(Texture2D shot, string keptPath, string shotPath)
        {
            File.WriteAllBytes(shotPath, shot.EncodeToPNG());
            var kept = new Texture2D(2, 2, TextureFormat.RGB24, false);
            try
            {
                if (!File.Exists(keptPath) || !kept.LoadImage(File.ReadAllBytes(keptPath)))
                    return "no kept picture at " + keptPath;
                if (kept.width != shot.width || kept.height != shot.height)
                    return "the kept picture is " + kept.width + " x " + kept.height;
                Color[] now = shot.GetPixels(), then = kept.GetPixels();
                int off = 0;
                float total = 0f;
                for (int i = 0; i < now.Length; i++)
                {
                    float d = Mathf.Max(Mathf.Abs(now[i].r - then[i].r),
                                        Mathf.Max(Mathf.Abs(now[i].g - then[i].g), Mathf.Abs(now[i].b - then[i].b)));
                    total += d;
                    if (d > 24f / 255f)
                        off++;
                }
                if (total / now.Length >= 4f / 255f)
                    return "a mean difference of " + total / now.Length * 255f + " steps";
                if (off >= now.Length / 100)
                    return off + " pixels clearly off";
                return null;
            }
            finally
            {
                Object.DestroyImmediate(kept);
            }
        }
    }
}
