using System;

namespace VarurIzorov
{
    // Where a thumb drag began, per slider control.
    internal class SliderDragState
    {
        public float pressOffset;
        public float pressValue;
        public bool dragging;
    }

    // Runs one slider or scrollbar for one event: a press on the thumb drags it, one on the track
    // pages (a scrollbar, repeating while held) or jumps the thumb there (a slider).
    internal struct SliderHandler
    {
        readonly Rect trackRect;
        readonly float value;
        readonly float visibleSize;
        readonly float rangeStart;
        readonly float rangeEnd;
        readonly GUIStyle trackStyle;
        readonly GUIStyle thumbStyle;
        readonly bool isHorizontal;
        readonly int controlId;
        Rect? thumbAreaCache;

        public SliderHandler(Rect trackRect, float value, float visibleSize, float rangeStart, float rangeEnd,
                             GUIStyle trackStyle, GUIStyle thumbStyle, bool isHorizontal, int controlId)
        {
            this.trackRect = trackRect;
            this.value = value;
            this.visibleSize = visibleSize;
            this.rangeStart = rangeStart;
            this.rangeEnd = rangeEnd;
            this.trackStyle = trackStyle;
            this.thumbStyle = thumbStyle;
            this.isHorizontal = isHorizontal;
            this.controlId = controlId;
            thumbAreaCache = null;
        }

        public float Run()
        {
            if (trackStyle == null || thumbStyle == null)
                return value;
            switch (Event.current.GetTypeForControl(controlId))
            {
            case EventType.MouseDown: return OnPress();
            case EventType.MouseUp: return OnRelease();
            case EventType.MouseDrag: return OnDrag();
            case EventType.Repaint: return OnPaint();
            }
            return value;
        }

        float OnPress()
        {
            Event current = Event.current;
            if (!trackRect.Contains(current.mousePosition) || HasEmptyRange())
                return value;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = controlId;
            current.Use();
            if (ThumbHitRect().Contains(current.mousePosition))
            {
                BeginDrag(ClampedValue());
                return value;
            }
            GUI.changed = true;
            if (PagesOnTrackPress())
            {
                DragState().dragging = false;
                GUI.nextScrollStepTime = SystemClock.now.AddMilliseconds(250);
                GUI.scrollTroughSide = PointerSideOfThumb();
                return PagedValue();
            }
            float v = ValueUnderPointer();
            BeginDrag(v);
            return ClampToRange(v);
        }

        float OnDrag()
        {
            if (GUIUtility.hotControl != controlId)
                return value;
            SliderDragState state = DragState();
            if (!state.dragging)
                return value;
            GUI.changed = true;
            Event.current.Use();
            return ClampToRange(state.pressValue + (PointerOffset() - state.pressOffset) / PixelsPerUnit());
        }

        float OnRelease()
        {
            if (GUIUtility.hotControl == controlId)
            {
                Event.current.Use();
                GUIUtility.hotControl = 0;
            }
            return value;
        }

        // Also steps a held page press: once the first wait is over, every 30 ms while the pointer
        // stays on the same side, until the thumb reaches it.
        float OnPaint()
        {
            trackStyle.Draw(trackRect, GUIContent.none, controlId);
            thumbStyle.Draw(ThumbArea(), GUIContent.none, controlId);
            Vector2 pointer = Event.current.mousePosition;
            if (GUIUtility.hotControl != controlId || !trackRect.Contains(pointer) || HasEmptyRange())
                return value;
            if (ThumbArea().Contains(pointer))
            {
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return value;
            }
            GUI.InternalRepaintEditorWindow();
            DateTime now = SystemClock.now;
            if (now < GUI.nextScrollStepTime)
                return value;
            if (PointerSideOfThumb() != GUI.scrollTroughSide)
                return value;
            GUI.nextScrollStepTime = now.AddMilliseconds(30);
            if (!PagesOnTrackPress())
                return ClampedValue();
            DragState().dragging = false;
            GUI.changed = true;
            return PagedValue();
        }

        int PointerSideOfThumb()
        {
            Vector2 pointer = Event.current.mousePosition;
            Rect thumb = ThumbArea();
            return (isHorizontal ? pointer.x > thumb.x : pointer.y > thumb.y) ? 1 : -1;
        }

        bool HasEmptyRange() { return rangeStart == rangeEnd; }
        bool PagesOnTrackPress() { return visibleSize != 0 && GUI.usePageScrollbars; }

        float PagedValue()
        {
            float d = rangeEnd >= rangeStart ? 1 : -1;
            float step = visibleSize * d * 0.9f;
            return ClampToRange(PointerOffset() > PageBoundary() ? value + step : value - step);
        }

        float PageBoundary()
        {
            Rect thumb = ThumbArea();
            return isHorizontal ? thumb.xMax - trackRect.x : thumb.yMax - trackRect.y;
        }

        float ValueUnderPointer()
        {
            Rect thumb = ThumbArea();
            float extent = isHorizontal ? thumb.width : thumb.height;
            return (PointerOffset() - extent * 0.5f) / PixelsPerUnit() + rangeStart - visibleSize * 0.5f;
        }

        float ClampToRange(float v)
        {
            if (v < LowerLimit())
                return LowerLimit();
            if (v > UpperLimit())
                return UpperLimit();
            return v;
        }

        // A thin thumb is hit within 12 pixels around its centre.
        Rect ThumbHitRect()
        {
            Rect r = ThumbArea();
            if (r.width < 12)
            {
                r.x -= (12 - r.width) / 2;
                r.width = 12;
            }
            if (r.height < 12)
            {
                r.y -= (12 - r.height) / 2;
                r.height = 12;
            }
            return r;
        }

        void BeginDrag(float v)
        {
            SliderDragState state = DragState();
            state.pressOffset = PointerOffset();
            state.pressValue = v;
            state.dragging = true;
        }

        SliderDragState DragState()
        {
            return (SliderDragState)GUIUtility.GetStateObject(typeof(SliderDragState), controlId);
        }

        Rect ThumbArea()
        {
            if (!thumbAreaCache.HasValue)
                thumbAreaCache = isHorizontal ? HorizontalThumbArea() : VerticalThumbArea();
            return thumbAreaCache.Value;
        }

        Rect HorizontalThumbArea()
        {
            float k = PixelsPerUnit();
            RectOffset padding = trackStyle.padding;
            if (rangeStart < rangeEnd)
                return new Rect((ClampedValue() - rangeStart) * k + trackRect.x + padding.left,
                                trackRect.y + padding.top, visibleSize * k + ThumbExtent(),
                                trackRect.height - padding.top - padding.bottom);
            // A reversed thumb spans the track's full height.
            return new Rect((ClampedValue() + visibleSize - rangeStart) * k + trackRect.x + padding.left, trackRect.y,
                            visibleSize * -k + ThumbExtent(), trackRect.height);
        }

        Rect VerticalThumbArea()
        {
            float k = PixelsPerUnit();
            RectOffset padding = trackStyle.padding;
            float x = trackRect.x + padding.left, width = trackRect.width - padding.left - padding.right;
            if (rangeStart < rangeEnd)
                return new Rect(x, (ClampedValue() - rangeStart) * k + trackRect.y + padding.top, width,
                                visibleSize * k + ThumbExtent());
            return new Rect(x, (ClampedValue() + visibleSize - rangeStart) * k + trackRect.y + padding.top, width,
                            visibleSize * -k + ThumbExtent());
        }

        float ClampedValue() { return ClampToRange(value); }

        float PointerOffset()
        {
            Vector2 pointer = Event.current.mousePosition;
            return isHorizontal ? pointer.x - trackRect.x : pointer.y - trackRect.y;
        }

        float PixelsPerUnit()
        {
            RectOffset padding = trackStyle.padding;
            float track = isHorizontal ? trackRect.width - padding.left - padding.right
                                       : trackRect.height - padding.top - padding.bottom;
            return (track - ThumbExtent()) / (rangeEnd - rangeStart);
        }

        float ThumbExtent()
        {
            if (isHorizontal)
                return thumbStyle.fixedWidth != 0 ? thumbStyle.fixedWidth
                                                  : thumbStyle.padding.left + thumbStyle.padding.right;
            return thumbStyle.fixedHeight != 0 ? thumbStyle.fixedHeight
                                               : thumbStyle.padding.top + thumbStyle.padding.bottom;
        }

        float UpperLimit() { return Math.Max(rangeStart, rangeEnd) - visibleSize; }
        float LowerLimit() { return Math.Min(rangeStart, rangeEnd); }
    }
}
