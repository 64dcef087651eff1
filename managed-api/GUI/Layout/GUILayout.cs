namespace VarurIzorov
{
    // The automatic-layout calls scripts use instead of rectangles: each control reserves its
    // rectangle from the layout passes and runs the GUI control in it.
    public partial class GUILayout
    {
        // What sliders and scrollbars are measured with, one text per kind (read-only fields rather
        // than constants, so that the line feeds stay out of the API reference).
        const string kHorizontalMeasure = "mmmmm";
        static readonly string kVerticalSliderMeasure = "\n\n\n", kVerticalScrollbarMeasure = "\n\n\n\n";
        // Appended to a scroll view style's name to find its scrollbars in the skin.
        const string kVerticalScrollbarSuffix = "VerticalScrollbar", kHorizontalScrollbarSuffix = "HorizontalScrollbar";

        static GUISkin skin
        {
            get {
                return GUI.skin;
            }
        }

        public static void Label(Texture image, params GUISizeOption[] options)
        {
            Label(GUIContent.Temp(image), skin.label, options);
        }
        public static void Label(string text, params GUISizeOption[] options)
        {
            Label(GUIContent.Temp(text), skin.label, options);
        }
        public static void Label(GUIContent content, params GUISizeOption[] options)
        {
            Label(content, skin.label, options);
        }
        public static void Label(Texture image, GUIStyle style, params GUISizeOption[] options)
        {
            Label(GUIContent.Temp(image), style, options);
        }
        public static void Label(string text, GUIStyle style, params GUISizeOption[] options)
        {
            Label(GUIContent.Temp(text), style, options);
        }

        public static void Label(GUIContent content, GUIStyle style, params GUISizeOption[] options)
        {
            GUI.Label(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static void Box(Texture image, params GUISizeOption[] options)
        {
            Box(GUIContent.Temp(image), skin.box, options);
        }
        public static void Box(string text, params GUISizeOption[] options)
        {
            Box(GUIContent.Temp(text), skin.box, options);
        }
        public static void Box(GUIContent content, params GUISizeOption[] options) { Box(content, skin.box, options); }
        public static void Box(Texture image, GUIStyle style, params GUISizeOption[] options)
        {
            Box(GUIContent.Temp(image), style, options);
        }
        public static void Box(string text, GUIStyle style, params GUISizeOption[] options)
        {
            Box(GUIContent.Temp(text), style, options);
        }

        public static void Box(GUIContent content, GUIStyle style, params GUISizeOption[] options)
        {
            GUI.Box(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static bool Button(Texture image, params GUISizeOption[] options)
        {
            return Button(GUIContent.Temp(image), skin.button, options);
        }
        public static bool Button(string text, params GUISizeOption[] options)
        {
            return Button(GUIContent.Temp(text), skin.button, options);
        }
        public static bool Button(GUIContent content, params GUISizeOption[] options)
        {
            return Button(content, skin.button, options);
        }
        public static bool Button(Texture image, GUIStyle style, params GUISizeOption[] options)
        {
            return Button(GUIContent.Temp(image), style, options);
        }
        public static bool Button(string text, GUIStyle style, params GUISizeOption[] options)
        {
            return Button(GUIContent.Temp(text), style, options);
        }

        public static bool Button(GUIContent content, GUIStyle style, params GUISizeOption[] options)
        {
            return GUI.Button(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static bool RepeatButton(Texture image, params GUISizeOption[] options)
        {
            return RepeatButton(GUIContent.Temp(image), skin.button, options);
        }
        public static bool RepeatButton(string text, params GUISizeOption[] options)
        {
            return RepeatButton(GUIContent.Temp(text), skin.button, options);
        }
        public static bool RepeatButton(GUIContent content, params GUISizeOption[] options)
        {
            return RepeatButton(content, skin.button, options);
        }
        public static bool RepeatButton(Texture image, GUIStyle style, params GUISizeOption[] options)
        {
            return RepeatButton(GUIContent.Temp(image), style, options);
        }
        public static bool RepeatButton(string text, GUIStyle style, params GUISizeOption[] options)
        {
            return RepeatButton(GUIContent.Temp(text), style, options);
        }

        public static bool RepeatButton(GUIContent content, GUIStyle style, params GUISizeOption[] options)
        {
            return GUI.RepeatButton(GUILayoutUtility.ReserveRect(content, style, options), content, style);
        }

        public static bool Toggle(bool value, Texture image, params GUISizeOption[] options)
        {
            return Toggle(value, GUIContent.Temp(image), skin.toggle, options);
        }
        public static bool Toggle(bool value, string text, params GUISizeOption[] options)
        {
            return Toggle(value, GUIContent.Temp(text), skin.toggle, options);
        }
        public static bool Toggle(bool value, GUIContent content, params GUISizeOption[] options)
        {
            return Toggle(value, content, skin.toggle, options);
        }
        public static bool Toggle(bool value, Texture image, GUIStyle style, params GUISizeOption[] options)
        {
            return Toggle(value, GUIContent.Temp(image), style, options);
        }
        public static bool Toggle(bool value, string text, GUIStyle style, params GUISizeOption[] options)
        {
            return Toggle(value, GUIContent.Temp(text), style, options);
        }

        public static bool Toggle(bool value, GUIContent content, GUIStyle style, params GUISizeOption[] options)
        {
            return GUI.Toggle(GUILayoutUtility.ReserveRect(content, style, options), value, content, style);
        }

        public static int Toolbar(int selected, string[] texts, params GUISizeOption[] options)
        {
            return Toolbar(selected, GUIContent.Temp(texts), skin.button, options);
        }
        public static int Toolbar(int selected, Texture[] images, params GUISizeOption[] options)
        {
            return Toolbar(selected, GUIContent.Temp(images), skin.button, options);
        }
        public static int Toolbar(int selected, GUIContent[] contents, params GUISizeOption[] options)
        {
            return Toolbar(selected, contents, skin.button, options);
        }
        public static int Toolbar(int selected, string[] texts, GUIStyle style, params GUISizeOption[] options)
        {
            return Toolbar(selected, GUIContent.Temp(texts), style, options);
        }
        public static int Toolbar(int selected, Texture[] images, GUIStyle style, params GUISizeOption[] options)
        {
            return Toolbar(selected, GUIContent.Temp(images), style, options);
        }

        // As wide as its widest content times the count, with the segments' margins between.
        public static int Toolbar(int selected, GUIContent[] contents, GUIStyle style, params GUISizeOption[] options)
        {
            GUIStyle first, middle, last;
            GUI.FindSegmentStyles(ref style, out first, out middle, out last);
            int count = contents.Length;
            GUIStyle currentStyle = count > 1 ? first : style, nextStyle = count > 1 ? middle : style;
            GUIStyle lastStyle = count > 1 ? last : style;
            float width = 0, height = 0;
            int margins = currentStyle.margin.left;
            for (int i = 0; i < count; ++i)
            {
                if (i == count - 2)
                {
                    currentStyle = nextStyle;
                    nextStyle = lastStyle;
                }
                if (i == count - 1)
                    currentStyle = lastStyle;
                Vector2 size = currentStyle.CalcSize(contents[i]);
                if (size.x > width)
                    width = size.x;
                if (size.y > height)
                    height = size.y;
                margins += i == count - 1 ? currentStyle.margin.right
                                          : System.Math.Max(currentStyle.margin.right, nextStyle.margin.left);
            }
            Rect rect = GUILayoutUtility.ReserveRect(width * count + margins, height, style, options);
            return GUI.Toolbar(rect, selected, contents, style);
        }

        public static int SelectionGrid(int selected, string[] texts, int columns, params GUISizeOption[] options)
        {
            return SelectionGrid(selected, GUIContent.Temp(texts), columns, skin.button, options);
        }
        public static int SelectionGrid(int selected, Texture[] images, int columns, params GUISizeOption[] options)
        {
            return SelectionGrid(selected, GUIContent.Temp(images), columns, skin.button, options);
        }
        public static int SelectionGrid(int selected, GUIContent[] contents, int columns,
                                        params GUISizeOption[] options)
        {
            return SelectionGrid(selected, contents, columns, skin.button, options);
        }
        public static int SelectionGrid(int selected, string[] texts, int columns, GUIStyle style,
                                        params GUISizeOption[] options)
        {
            return SelectionGrid(selected, GUIContent.Temp(texts), columns, style, options);
        }
        public static int SelectionGrid(int selected, Texture[] images, int columns, GUIStyle style,
                                        params GUISizeOption[] options)
        {
            return SelectionGrid(selected, GUIContent.Temp(images), columns, style, options);
        }

        public static int SelectionGrid(int selected, GUIContent[] contents, int columns, GUIStyle style,
                                        params GUISizeOption[] options)
        {
            return GUI.SelectionGrid(GUIGridCell.ReserveRect(contents, columns, style, options), selected, contents,
                                     columns, style);
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue,
                                             params GUISizeOption[] options)
        {
            return HorizontalSlider(value, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb,
                                    options);
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue, GUIStyle slider,
                                             GUIStyle thumb, params GUISizeOption[] options)
        {
            Rect rect = GUILayoutUtility.ReserveRect(GUIContent.Temp(kHorizontalMeasure), slider, options);
            return GUI.HorizontalSlider(rect, value, leftValue, rightValue, slider, thumb);
        }

        public static float VerticalSlider(float value, float topValue, float bottomValue,
                                           params GUISizeOption[] options)
        {
            return VerticalSlider(value, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb, options);
        }

        public static float VerticalSlider(float value, float topValue, float bottomValue, GUIStyle slider,
                                           GUIStyle thumb, params GUISizeOption[] options)
        {
            Rect rect = GUILayoutUtility.ReserveRect(GUIContent.Temp(kVerticalSliderMeasure), slider, options);
            return GUI.VerticalSlider(rect, value, topValue, bottomValue, slider, thumb);
        }

        public static float HorizontalScrollbar(float value, float size, float leftValue, float rightValue,
                                                params GUISizeOption[] options)
        {
            return HorizontalScrollbar(value, size, leftValue, rightValue, skin.horizontalScrollbar, options);
        }

        public static float HorizontalScrollbar(float value, float size, float leftValue, float rightValue,
                                                GUIStyle style, params GUISizeOption[] options)
        {
            Rect rect = GUILayoutUtility.ReserveRect(GUIContent.Temp(kHorizontalMeasure), style, options);
            return GUI.HorizontalScrollbar(rect, value, size, leftValue, rightValue, style);
        }

        public static float VerticalScrollbar(float value, float size, float topValue, float bottomValue,
                                              params GUISizeOption[] options)
        {
            return VerticalScrollbar(value, size, topValue, bottomValue, skin.verticalScrollbar, options);
        }

        public static float VerticalScrollbar(float value, float size, float topValue, float bottomValue,
                                              GUIStyle style, params GUISizeOption[] options)
        {
            Rect rect = GUILayoutUtility.ReserveRect(GUIContent.Temp(kVerticalScrollbarMeasure), style, options);
            return GUI.VerticalScrollbar(rect, value, size, topValue, bottomValue, style);
        }

        // Room without margins along the group's direction.
        public static void ReserveSpace(float pixels)
        {
            GUIUtility.CheckOnGUI();
            if (GUILayoutUtility.currentGroup.isColumn)
                GUILayoutUtility.ReserveRect(0, pixels, GUILayoutUtility.spacerStyle, FixedHeight(pixels));
            else
                GUILayoutUtility.ReserveRect(pixels, 0, GUILayoutUtility.spacerStyle, FixedWidth(pixels));
        }

        // Takes practically all surplus length beside cells that stretch with weight 1.
        public static void ReserveFlexibleSpace()
        {
            GUIUtility.CheckOnGUI();
            GUISizeOption option = GUILayoutUtility.currentGroup.isColumn ? StretchHeight(true) : StretchWidth(true);
            option.value = 10000;
            GUILayoutUtility.ReserveRect(0, 0, GUILayoutUtility.spacerStyle, option);
        }

        public static void BeginRowGroup(params GUISizeOption[] options)
        {
            BeginGroup(false, GUIContent.none, GUIStyle.none, options);
        }
        public static void BeginRowGroup(GUIStyle style, params GUISizeOption[] options)
        {
            BeginGroup(false, GUIContent.none, style, options);
        }
        public static void BeginRowGroup(string text, GUIStyle style, params GUISizeOption[] options)
        {
            BeginGroup(false, GUIContent.Temp(text), style, options);
        }
        public static void BeginRowGroup(Texture image, GUIStyle style, params GUISizeOption[] options)
        {
            BeginGroup(false, GUIContent.Temp(image), style, options);
        }
        public static void BeginRowGroup(GUIContent content, GUIStyle style, params GUISizeOption[] options)
        {
            BeginGroup(false, content, style, options);
        }
        public static void EndRowGroup() { GUILayoutUtility.EndCellGroup(); }

        public static void BeginColumnGroup(params GUISizeOption[] options)
        {
            BeginGroup(true, GUIContent.none, GUIStyle.none, options);
        }
        public static void BeginColumnGroup(GUIStyle style, params GUISizeOption[] options)
        {
            BeginGroup(true, GUIContent.none, style, options);
        }
        public static void BeginColumnGroup(string text, GUIStyle style, params GUISizeOption[] options)
        {
            BeginGroup(true, GUIContent.Temp(text), style, options);
        }
        public static void BeginColumnGroup(Texture image, GUIStyle style, params GUISizeOption[] options)
        {
            BeginGroup(true, GUIContent.Temp(image), style, options);
        }
        public static void BeginColumnGroup(GUIContent content, GUIStyle style, params GUISizeOption[] options)
        {
            BeginGroup(true, content, style, options);
        }
        public static void EndColumnGroup() { GUILayoutUtility.EndCellGroup(); }

        static void BeginGroup(bool column, GUIContent content, GUIStyle style, GUISizeOption[] options)
        {
            GUICellGroup g = GUILayoutUtility.BeginCellGroup(style, options, typeof(GUICellGroup));
            g.isColumn = column;
            if (!ReferenceEquals(style, GUIStyle.none))
                GUI.Box(g.rect, content, style);
        }

        public static void BeginFixedArea(Rect screenRect)
        {
            BeginFixedArea(screenRect, GUIContent.none, GUIStyle.none);
        }
        public static void BeginFixedArea(Rect screenRect, string text)
        {
            BeginFixedArea(screenRect, GUIContent.Temp(text), GUIStyle.none);
        }
        public static void BeginFixedArea(Rect screenRect, Texture image)
        {
            BeginFixedArea(screenRect, GUIContent.Temp(image), GUIStyle.none);
        }
        public static void BeginFixedArea(Rect screenRect, GUIContent content)
        {
            BeginFixedArea(screenRect, content, GUIStyle.none);
        }
        public static void BeginFixedArea(Rect screenRect, GUIStyle style)
        {
            BeginFixedArea(screenRect, GUIContent.none, style);
        }
        public static void BeginFixedArea(Rect screenRect, string text, GUIStyle style)
        {
            BeginFixedArea(screenRect, GUIContent.Temp(text), style);
        }
        public static void BeginFixedArea(Rect screenRect, Texture image, GUIStyle style)
        {
            BeginFixedArea(screenRect, GUIContent.Temp(image), style);
        }

        // A group of its own size at its own place, whatever the script's other layout does.
        public static void BeginFixedArea(Rect screenRect, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            GUICellGroup g = GUILayoutUtility.BeginFreeGroup(style, typeof(GUICellGroup));
            if (Event.current.type == EventType.Layout)
            {
                g.placeAtOrigin = true;
                g.minWidth = g.maxWidth = screenRect.width;
                g.minHeight = g.maxHeight = screenRect.height;
                g.rect = Rect.MinMaxRect(screenRect.x, screenRect.y, g.rect.xMax, g.rect.yMax);
            }
            GUI.BeginGroup(g.rect, content, style);
        }

        public static void EndFixedArea()
        {
            GUIUtility.CheckOnGUI();
            if (Event.current.type == EventType.Used)
                return;
            GUILayoutUtility.EndCellGroup();
            GUI.EndGroup();
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, params GUISizeOption[] options)
        {
            return BeginScrollView(scrollPosition, false, false, skin.horizontalScrollbar, skin.verticalScrollbar,
                                   skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, params GUISizeOption[] options)
        {
            return BeginScrollView(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, skin.horizontalScrollbar,
                                   skin.verticalScrollbar, skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, GUIStyle horizontalScrollbar,
                                              GUIStyle verticalScrollbar, params GUISizeOption[] options)
        {
            return BeginScrollView(scrollPosition, false, false, horizontalScrollbar, verticalScrollbar,
                                   skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, GUIStyle style)
        {
            return BeginScrollView(scrollPosition, style, null);
        }

        // The style is the background; its scrollbars are found in the skin by its name.
        public static Vector2 BeginScrollView(Vector2 scrollPosition, GUIStyle style, params GUISizeOption[] options)
        {
            GUIStyle vertical = skin.FindStyle(style.name + kVerticalScrollbarSuffix) ?? skin.verticalScrollbar;
            GUIStyle horizontal = skin.FindStyle(style.name + kHorizontalScrollbarSuffix) ?? skin.horizontalScrollbar;
            return BeginScrollView(scrollPosition, false, false, horizontal, vertical, style, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyle horizontalScrollbar,
                                              GUIStyle verticalScrollbar, params GUISizeOption[] options)
        {
            return BeginScrollView(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar,
                                   verticalScrollbar, skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyle horizontalScrollbar,
                                              GUIStyle verticalScrollbar, GUIStyle background,
                                              params GUISizeOption[] options)
        {
            GUIUtility.CheckOnGUI();
            var g =
                (GUIScrollingCellGroup)GUILayoutUtility.BeginCellGroup(background, null, typeof(GUIScrollingCellGroup));
            if (Event.current.type == EventType.Layout)
            {
                g.placeAtOrigin = true;
                g.isColumn = true;
                g.stretchWidth = g.stretchHeight = 1;
                g.horizontalScrollbar = horizontalScrollbar;
                g.verticalScrollbar = verticalScrollbar;
                g.showVerticalScrollbar = alwaysShowVertical;
                g.showHorizontalScrollbar = alwaysShowHorizontal;
                g.ApplySizeOptions(options);
            }
            return GUI.BeginScrollView(g.rect, scrollPosition, new Rect(0, 0, g.viewWidth, g.viewHeight),
                                       alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                                       background);
        }

        public static void EndScrollView() { EndScrollView(true); }

        internal static void EndScrollView(bool handleScrollWheel)
        {
            GUILayoutUtility.EndCellGroup();
            GUI.EndScrollView(handleScrollWheel);
        }

        public static Rect Window(int id, Rect screenRect, WindowCallback func, string text,
                                  params GUISizeOption[] options)
        {
            return Window(id, screenRect, func, GUIContent.Temp(text), skin.window, options);
        }

        public static Rect Window(int id, Rect screenRect, WindowCallback func, Texture image,
                                  params GUISizeOption[] options)
        {
            return Window(id, screenRect, func, GUIContent.Temp(image), skin.window, options);
        }

        public static Rect Window(int id, Rect screenRect, WindowCallback func, GUIContent content,
                                  params GUISizeOption[] options)
        {
            return Window(id, screenRect, func, content, skin.window, options);
        }

        public static Rect Window(int id, Rect screenRect, WindowCallback func, string text, GUIStyle style,
                                  params GUISizeOption[] options)
        {
            return Window(id, screenRect, func, GUIContent.Temp(text), style, options);
        }

        public static Rect Window(int id, Rect screenRect, WindowCallback func, Texture image, GUIStyle style,
                                  params GUISizeOption[] options)
        {
            return Window(id, screenRect, func, GUIContent.Temp(image), style, options);
        }

        // The window's contents are laid out in it, and the window sized to them.
        public static Rect Window(int id, Rect screenRect, WindowCallback func, GUIContent content, GUIStyle style,
                                  params GUISizeOption[] options)
        {
            GUIUtility.CheckOnGUI();
            var adapter = new WindowAdapter(func, screenRect, content, options);
            return GUI.Window(id, screenRect, adapter.RunLaidOutWindow, content, style);
        }

        internal sealed class WindowAdapter
        {
            readonly WindowCallback windowFunction;
            readonly GUISizeOption[] options;
            readonly Rect screenRect;

            public WindowAdapter(WindowCallback windowFunction, Rect screenRect, GUIContent content,
                                 GUISizeOption[] options)
            {
                this.windowFunction = windowFunction;
                this.screenRect = screenRect;
                this.options = options;
            }

            public void RunLaidOutWindow(int windowID)
            {
                GUICellGroup g = GUILayoutUtility.currentGroup;
                InGameWindow w = WindowList.Get(windowID);
                if (Event.current.type == EventType.Layout)
                {
                    g.placeAtOrigin = true;
                    g.rect = screenRect;
                    if (options != null)
                        g.ApplySizeOptions(options);
                    g.isWindow = true;
                    g.windowID = windowID;
                    if (w != null)
                        g.style = w.style;
                }
                else
                    g.ResetCursor();
                windowFunction(windowID);
            }
        }

        public static GUISizeOption FixedWidth(float width) { return Size(GUISizeOption.Kind.FixedWidth, width); }
        public static GUISizeOption MinWidth(float width) { return Size(GUISizeOption.Kind.MinWidth, width); }
        public static GUISizeOption MaxWidth(float width) { return Size(GUISizeOption.Kind.MaxWidth, width); }
        public static GUISizeOption FixedHeight(float height) { return Size(GUISizeOption.Kind.FixedHeight, height); }
        public static GUISizeOption MinHeight(float height) { return Size(GUISizeOption.Kind.MinHeight, height); }
        public static GUISizeOption MaxHeight(float height) { return Size(GUISizeOption.Kind.MaxHeight, height); }

        public static GUISizeOption StretchWidth(bool expand)
        {
            return new GUISizeOption(GUISizeOption.Kind.StretchWidth, expand ? 1 : 0);
        }

        public static GUISizeOption StretchHeight(bool expand)
        {
            return new GUISizeOption(GUISizeOption.Kind.StretchHeight, expand ? 1 : 0);
        }

        static GUISizeOption Size(GUISizeOption.Kind kind, float value) { return new GUISizeOption(kind, value); }
    }
}
