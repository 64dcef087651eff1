namespace VarurIzorov
{
    // How DrawTexture fits an image whose aspect differs from its rectangle's.
    public enum ScaleMode
    {
        StretchToFill = 0,
        ScaleAndCrop = 1,
        ScaleToFit = 2,
    }

    // Images drawn straight into a rectangle, tinted by the GUI colour.
    public static partial class GUI
    {
        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, ScaleMode.StretchToFill, true, 0);
        }
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
        {
            DrawTexture(position, image, scaleMode, true, 0);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0);
        }

        // An aspect of 0 is the image's own.
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend,
                                       float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (image == null)
            {
                Debug.LogWarning("null texture passed to GUI.DrawTexture");
                return;
            }
            if (imageAspect == 0)
                imageAspect = (float)image.width / image.height;
            float ratio = position.width / position.height;
            Rect screen = position, source = new Rect(0, 0, 1, 1);
            switch (scaleMode)
            {
            case ScaleMode.StretchToFill: break;
            case ScaleMode.ScaleAndCrop:
                if (imageAspect < ratio)
                {
                    float n = imageAspect / ratio;
                    source = new Rect(0, (1 - n) * 0.5f, 1, n);
                }
                else
                {
                    float n = ratio / imageAspect;
                    source = new Rect(0.5f - n * 0.5f, 0, n, 1);
                }
                break;
            case ScaleMode.ScaleToFit:
                if (imageAspect < ratio)
                {
                    float n = imageAspect / ratio;
                    screen = new Rect(position.x + position.width * (1 - n) * 0.5f, position.y, n * position.width,
                                      position.height);
                }
                else
                {
                    float n = ratio / imageAspect;
                    screen = new Rect(position.x, position.y + position.height * (1 - n) * 0.5f, position.width,
                                      n * position.height);
                }
                break;
            default: return;
            }
            Graphics.DrawTexture(screen, image, source, 0, 0, 0, 0, s_Color, alphaBlend ? blendMaterial : blitMaterial);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureWithTexCoords(position, image, texCoords, true);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type == EventType.Repaint)
                Graphics.DrawTexture(position, image, texCoords, 0, 0, 0, 0, s_Color,
                                     alphaBlend ? blendMaterial : blitMaterial);
        }
    }
}
