using System;
using System.Collections.Generic;

namespace VarurIzorov
{
    // Sliders, scrollbars (a track between two step buttons) and scroll views.
    public static partial class GUI
    {
        // Appended to a scrollbar style's name to find its parts in the skin.
        const string kThumb = "thumb", kLeftButton = "leftbutton", kRightButton = "rightbutton";
        const string kUpButton = "upbutton", kDownButton = "downbutton";

        static float s_ScrollStepSize = 10;
        static int s_ScrollControlId;
        static DateTime s_NextScrollStepTime = DateTime.Now;
        static int s_ScrollTroughSide;
        static readonly Stack<ScrollViewState> s_ScrollViewStates = new Stack<ScrollViewState>();

        internal static DateTime nextScrollStepTime
        {
            get {
                return s_NextScrollStepTime;
            }
            set {
                s_NextScrollStepTime = value;
            }
        }
        internal static int scrollTroughSide
        {
            get {
                return s_ScrollTroughSide;
            }
            set {
                s_ScrollTroughSide = value;
            }
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, s_Skin.horizontalSlider,
                                    s_Skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
                                             GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Interactive, position);
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, id);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, s_Skin.verticalSlider,
                                  s_Skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue,
                                           GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Interactive, position);
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false, id);
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horizontal, int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horizontal, id).Run();
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                                float rightValue)
        {
            return RunScrollbar(position, value, size, leftValue, rightValue, s_Skin.horizontalScrollbar,
                                s_Skin.horizontalScrollbarThumb, s_Skin.horizontalScrollbarLeftButton,
                                s_Skin.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                                float rightValue, GUIStyle style)
        {
            return RunScrollbar(position, value, size, leftValue, rightValue, style,
                                s_Skin.GetStyle(style.name + kThumb), s_Skin.GetStyle(style.name + kLeftButton),
                                s_Skin.GetStyle(style.name + kRightButton), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            return RunScrollbar(position, value, size, topValue, bottomValue, s_Skin.verticalScrollbar,
                                s_Skin.verticalScrollbarThumb, s_Skin.verticalScrollbarUpButton,
                                s_Skin.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                              GUIStyle style)
        {
            return RunScrollbar(position, value, size, topValue, bottomValue, style,
                                s_Skin.GetStyle(style.name + kThumb), s_Skin.GetStyle(style.name + kUpButton),
                                s_Skin.GetStyle(style.name + kDownButton), false);
        }

        internal static float RunScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                           GUIStyle track, GUIStyle thumb, GUIStyle startButton, GUIStyle endButton,
                                           bool horizontal)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Passive, position);
            Rect area, start, end;
            if (horizontal)
            {
                area = new Rect(position.x + startButton.fixedWidth, position.y,
                                position.width - startButton.fixedWidth - endButton.fixedWidth, position.height);
                start = new Rect(position.x, position.y, startButton.fixedWidth, position.height);
                end = new Rect(position.xMax - endButton.fixedWidth, position.y, endButton.fixedWidth, position.height);
            }
            else
            {
                area = new Rect(position.x, position.y + startButton.fixedHeight, position.width,
                                position.height - startButton.fixedHeight - endButton.fixedHeight);
                start = new Rect(position.x, position.y, position.width, startButton.fixedHeight);
                end =
                    new Rect(position.x, position.yMax - endButton.fixedHeight, position.width, endButton.fixedHeight);
            }
            value = Slider(area, value, size, leftValue, rightValue, track, thumb, horizontal, id);
            bool wasRelease = Event.current.type == EventType.MouseUp;
            float direction = leftValue < rightValue ? 1 : -1;
            if (ScrollbarStepButton(id, start, startButton))
                value -= s_ScrollStepSize * direction;
            if (ScrollbarStepButton(id, end, endButton))
                value += s_ScrollStepSize * direction;
            // A release a step button used ends its press: the next press steps at once.
            if (wasRelease && Event.current.type == EventType.Used)
                s_ScrollControlId = 0;
            return leftValue < rightValue ? Mathf.Clamp(value, leftValue, rightValue - size)
                                          : Mathf.Clamp(value, rightValue, leftValue - size);
        }

        // Steps on the first repaint of a press, 250 ms later, then every 30 ms; a click steps once.
        static bool ScrollbarStepButton(int scrollbarId, Rect position, GUIStyle style)
        {
            if (!RunRepeatButton(position, GUIContent.none, style, FocusType.Passive))
                return false;
            bool first = s_ScrollControlId != scrollbarId;
            s_ScrollControlId = scrollbarId;
            bool result = false;
            DateTime now = SystemClock.now;
            if (first)
            {
                result = true;
                s_NextScrollStepTime = now.AddMilliseconds(250);
            }
            else if (now >= s_NextScrollStepTime)
            {
                result = true;
                s_NextScrollStepTime = now.AddMilliseconds(30);
            }
            if (result)
                s_Changed = true;
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return result;
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, s_Skin.horizontalScrollbar,
                                   s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   s_Skin.horizontalScrollbar, s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar,
                                   verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   horizontalScrollbar, verticalScrollbar, null);
        }

        // Each bar takes three identifiers whether it shows or not, so the content's identifiers
        // agree between the layout pass and the others.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical, GUIStyle hbar,
                                              GUIStyle vbar, GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ScrollViewHint, FocusType.Passive);
            var state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.visibleRect = new Rect(viewRect.x, viewRect.y, position.width - vbar.fixedWidth + vbar.margin.left,
                                         position.height - hbar.fixedHeight + hbar.margin.top);
            s_ScrollViewStates.Push(state);
            Rect clipRect = position;
            Event current = Event.current;
            switch (current.type)
            {
            case EventType.Layout:
                SkipScrollbarIDs();
                SkipScrollbarIDs();
                break;
            case EventType.Used: break;
            default:
                bool needH = alwaysShowHorizontal, needV = alwaysShowVertical;
                if (alwaysShowHorizontal || viewRect.width > clipRect.width)
                {
                    clipRect.height -= hbar.fixedHeight + hbar.margin.top;
                    needH = true;
                }
                if (needV || viewRect.height > clipRect.height)
                {
                    clipRect.width -= vbar.fixedWidth + vbar.margin.left;
                    needV = true;
                    if (!needH && viewRect.width > clipRect.width)
                    {
                        clipRect.height -= hbar.fixedHeight + hbar.margin.top;
                        needH = true;
                    }
                }
                if (current.type == EventType.Repaint && background != null &&
                    !ReferenceEquals(background, GUIStyle.none))
                    background.Draw(position, position.Contains(current.mousePosition), false, needH && needV, false);
                if (needH && !ReferenceEquals(hbar, GUIStyle.none))
                    scrollPosition.x = HorizontalScrollbar(new Rect(position.x, position.yMax - hbar.fixedHeight,
                                                                    clipRect.width, hbar.fixedHeight),
                                                           scrollPosition.x, clipRect.width, 0, viewRect.width, hbar);
                else
                {
                    SkipScrollbarIDs();
                    scrollPosition.x = 0;
                }
                if (needV && !ReferenceEquals(vbar, GUIStyle.none))
                    scrollPosition.y = VerticalScrollbar(new Rect(clipRect.xMax + vbar.margin.left, clipRect.y,
                                                                  vbar.fixedWidth, clipRect.height),
                                                         scrollPosition.y, clipRect.height, 0, viewRect.height, vbar);
                else if (needV)
                {
                    // A bar without a style has no parts to find by name: the view still scrolls
                    // (by the wheel and focus moves) within the range the bar would keep.
                    SkipScrollbarIDs();
                    scrollPosition.y = Mathf.Clamp(scrollPosition.y, 0, viewRect.height - clipRect.height);
                }
                else
                {
                    SkipScrollbarIDs();
                    scrollPosition.y = 0;
                }
                break;
            }
            GUIClip.Push(current, current.type, clipRect,
                         new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x),
                                     Mathf.Round(-scrollPosition.y - viewRect.y)),
                         Vector2.zero, false);
            return scrollPosition;
        }

        // The identifiers of a scrollbar that does not run: its track and two step buttons.
        static void SkipScrollbarIDs()
        {
            GUIUtility.GetControlID(s_SliderHint, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHint, FocusType.Passive);
        }

        public static void EndScrollView() { EndScrollView(true); }

        // The wheel scrolls 20 units per unit of delta; the script sees it at its next BeginScrollView.
        public static void EndScrollView(bool handleScrollWheel)
        {
            ScrollViewState state = s_ScrollViewStates.Peek();
            GUIUtility.CheckOnGUI();
            Event current = Event.current;
            GUIClip.Pop(current, current.type);
            s_ScrollViewStates.Pop();
            if (handleScrollWheel && current.type == EventType.ScrollWheel &&
                state.position.Contains(current.mousePosition))
            {
                state.scrollPosition += current.delta * 20;
                state.apply = true;
                current.Use();
            }
        }

        internal static ScrollViewState TopScrollViewState()
        {
            return s_ScrollViewStates.Count == 0 ? null : s_ScrollViewStates.Peek();
        }

        // Outside every scroll view there is nothing to scroll.
        public static void ScrollTo(Rect position)
        {
            ScrollViewState top = TopScrollViewState();
            if (top != null)
                top.RevealRect(GUIClip.Unclip(position));
        }
    }
}
