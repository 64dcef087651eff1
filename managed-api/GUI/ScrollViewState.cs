namespace VarurIzorov
{
    // What a scroll view keeps between passes, so the wheel and focus moves can scroll it between
    // the script's calls: apply hands such a change to the next BeginScrollView.
    internal class ScrollViewState
    {
        public Rect position;
        public Rect visibleRect;
        public Vector2 scrollPosition;
        public bool apply;
        public bool hasScrollTo;
        public Rect scrollTo;

        // Scrolls just enough to show r; corrections on both sides add up.
        public void RevealRect(Rect r)
        {
            hasScrollTo = true;
            scrollTo = r;
            var v = new Rect(visibleRect.x + scrollPosition.x, visibleRect.y + scrollPosition.y, visibleRect.width,
                             visibleRect.height);
            if (v.xMax < scrollTo.xMax)
                scrollPosition.x += scrollTo.xMax - v.xMax;
            if (scrollTo.x < v.x)
                scrollPosition.x -= v.x - scrollTo.x;
            if (v.yMax < scrollTo.yMax)
                scrollPosition.y += scrollTo.yMax - v.yMax;
            if (scrollTo.y < v.y)
                scrollPosition.y -= v.y - scrollTo.y;
            apply = true;
            hasScrollTo = false;
        }
    }
}
