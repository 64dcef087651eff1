using System;
using System.Collections;
using System.Globalization;

namespace VarurIzorov
{
    // The per-control state of a text field, kept from pass to pass under its control identifier: the
    // text being edited, the cursor and the other end of the selection, the drop index of a dragged
    // selection, one saved copy of the text and indices, and the on-screen keyboard of a touch field.
    // Its operations move and extend the selection by character, word, character class, line,
    // paragraph and whole text, delete and replace, and use the clipboard; key events reach them
    // through a table of key bindings. Vertical and visual-line moves, the pointer's operations and
    // drawing ask the style where each index stands in the control, laying the text out as drawn.
    // A password field's state holds only its masked text.
    public class TextEditState : IKeyboardFocusListener
    {
        public enum DragSnap : byte
        {
            ByWord = 0,
            ByParagraph = 1,
        }

        public enum TextCharClass
        {
            WordChar = 0,
            OtherChar = 1,
            SpaceChar = 3,
        }

        public enum TextEditOperation
        {
            CaretLeft,
            CaretRight,
            CaretUp,
            CaretDown,
            CaretLineStart,
            CaretLineEnd,
            CaretTextStart,
            CaretTextEnd,
            Unused8,
            Unused9,
            CaretVisualLineStart,
            CaretVisualLineEnd,
            CaretWordStart,
            CaretWordEnd,
            CaretParagraphDown,
            CaretParagraphUp,
            CaretClassRight,
            CaretClassLeft,
            ExtendLeft,
            ExtendRight,
            ExtendUp,
            ExtendDown,
            ExtendTextStart,
            ExtendTextEnd,
            Unused24,
            Unused25,
            GrowToVisualLineStart,
            GrowToVisualLineEnd,
            ExtendVisualLineStart,
            ExtendVisualLineEnd,
            ExtendWordStart,
            ExtendWordEnd,
            ExtendClassLeft,
            ExtendClassRight,
            ExtendParagraphUp,
            ExtendParagraphDown,
            DeleteForward,
            DeleteBackward,
            DeleteClassBackward,
            DeleteClassForward,
            CutSelection,
            CopySelection,
            PasteClipboard,
            SelectWholeText,
            ClearSelection,
        }

        public GUIContent editContent = new GUIContent();
        public GUIStyle editStyle = GUIStyle.none;
        public string savedText;
        public int cursorIndex;
        public int selectIndex;
        public int ownerId;
        public Rect editRect;
        public bool isMultiline;
        public bool isPassword;
        public Vector2 textScroll = Vector2.zero;
        public Vector2 cursorPixelPos;
        public Vector2 selectPixelPos;
        public bool dragSelectsWords;
        public int dragStartIndex;
        public DragSnap dragSnap;
        public bool wordJustSelected;
        public int dropIndex = -1;
        public int savedCursorIndex;
        public int savedSelectIndex;
        // The keyboard a press in the field opened, until it is done or another field is pressed.
        public TouchScreenKeyboard onScreenKeyboard;

        static Hashtable keyOperations;

        string text
        {
            get {
                return editContent.text ?? "";
            }
            set {
                editContent.text = value;
            }
        }
        int Min
        {
            get {
                return Math.Min(cursorIndex, selectIndex);
            }
        }
        int Max
        {
            get {
                return Math.Max(cursorIndex, selectIndex);
            }
        }

        void Collapse(int index) { cursorIndex = selectIndex = index; }

        void IKeyboardFocusListener.KeyboardFocusGained() { FocusGained(); }
        void IKeyboardFocusListener.KeyboardFocusLost() { FocusLost(); }

        public void FocusGained()
        {
            if (isMultiline)
                Collapse(0);
            else
                SelectWholeText();
        }

        public virtual void FocusLost() { textScroll = Vector2.zero; }

        public void SaveState()
        {
            savedText = text;
            savedCursorIndex = cursorIndex;
            savedSelectIndex = selectIndex;
        }

        public void RestoreSavedState()
        {
            text = savedText;
            cursorIndex = savedCursorIndex;
            selectIndex = savedSelectIndex;
        }

        public void ClampIndices()
        {
            int len = text.Length;
            cursorIndex = Mathf.Clamp(cursorIndex, 0, len);
            selectIndex = Mathf.Clamp(selectIndex, 0, len);
            if (dropIndex > len)
                dropIndex = len;
        }

        public void ClearDropIndex() { dropIndex = -1; }

        public bool SelectionExists() { return cursorIndex != selectIndex; }

        void LowerIndicesToLength()
        {
            int len = text.Length;
            if (cursorIndex > len)
                cursorIndex = len;
            if (selectIndex > len)
                selectIndex = len;
        }

        public string SelectedString()
        {
            LowerIndicesToLength();
            if (cursorIndex == selectIndex)
                return "";
            return text.Substring(Min, Max - Min);
        }

        public bool ClipboardHasText() { return !String.IsNullOrEmpty(GUIUtility.systemCopyBuffer); }

        // Character classes.

        public static bool IsWordChar(char c) { return Char.IsLetterOrDigit(c) || c == '\''; }

        static bool IsWhiteSpace(char c)
        {
            if ((c >= '\u0009' && c <= '\u000D') || c == '\u0085' || c == '\u205F')
                return true;
            UnicodeCategory category = Char.GetUnicodeCategory(c);
            return category == UnicodeCategory.SpaceSeparator || category == UnicodeCategory.LineSeparator ||
                   category == UnicodeCategory.ParagraphSeparator;
        }

        public static TextCharClass CharClassOf(char c)
        {
            if (IsWhiteSpace(c))
                return TextCharClass.SpaceChar;
            return IsWordChar(c) ? TextCharClass.WordChar : TextCharClass.OtherChar;
        }

        bool IsWordAt(int i) { return IsWordChar(text[i]); }

        public int FindWordEnd(int i)
        {
            int len = text.Length;
            while (i < len && !IsWordAt(i))
                ++i;
            while (i < len && IsWordAt(i))
                ++i;
            return i;
        }

        public int FindWordStart(int i)
        {
            --i;
            while (i > 0 && !IsWordAt(i))
                --i;
            while (i >= 0 && IsWordAt(i))
                --i;
            return i + 1;
        }

        public int NextWordBoundary(int p)
        {
            string t = text;
            if (p == t.Length)
                return p;
            char c = t[p];
            TextCharClass k = CharClassOf(c);
            if (k != TextCharClass.SpaceChar)
            {
                ++p;
                while (p < t.Length && CharClassOf(t[p]) == k)
                    ++p;
            }
            else if (c == '\t' || c == '\n')
                return p + 1;
            if (p == t.Length)
                return p;
            if (t[p] == ' ')
                while (p < t.Length && IsWhiteSpace(t[p]))
                    ++p;
            return p;
        }

        public int PrevWordBoundary(int p)
        {
            string t = text;
            if (p == 0)
                return 0;
            --p;
            while (p > 0 && t[p] == ' ')
                --p;
            TextCharClass k = CharClassOf(t[p]);
            if (k == TextCharClass.SpaceChar)
                return p;
            while (p > 0 && CharClassOf(t[p - 1]) == k)
                --p;
            return p;
        }

        public int ClassRunEnd(int i, int direction)
        {
            string t = text;
            if (i < 0 || i >= t.Length)
                return i;
            TextCharClass k = CharClassOf(t[i]);
            while (true)
            {
                i += direction;
                if (i < 0)
                    return 0;
                if (i >= t.Length)
                    return t.Length;
                if (CharClassOf(t[i]) != k)
                    return direction == 1 ? i : i + 1;
            }
        }

        // Line feed searches that tolerate starts outside the text: backward from below 0 finds
        // none, and a start at or past the end searches from the last character.
        int LineFeedForward(int from)
        {
            string t = text;
            if (from < 0)
                from = 0;
            return from >= t.Length ? -1 : t.IndexOf('\n', from);
        }

        int LineFeedBackward(int from)
        {
            string t = text;
            if (from < 0 || t.Length == 0)
                return -1;
            return t.LastIndexOf('\n', Math.Min(from, t.Length - 1));
        }

        // Positions in the control, from the style's layout of the text in editRect.

        public void RecomputePixelPositions()
        {
            cursorPixelPos = editStyle.GetCursorPixelPosition(editRect, editContent, cursorIndex);
            selectPixelPos = editStyle.GetCursorPixelPosition(editRect, editContent, selectIndex);
        }

        int IndexAt(Vector2 point) { return editStyle.GetCursorStringIndex(editRect, editContent, point); }

        // The index under the cursor moved by dy pixels.
        int PixelStep(float dy)
        {
            RecomputePixelPositions();
            cursorPixelPos.y += dy;
            return IndexAt(cursorPixelPos);
        }

        float LineStep
        {
            get {
                return editStyle.lineHeight + 5;
            }
        }

        public int VisualLineStartIndex(int i)
        {
            Vector2 v = editStyle.GetCursorPixelPosition(editRect, editContent, i);
            v.x = 0;
            return IndexAt(v);
        }

        public int VisualLineEndIndex(int i)
        {
            Vector2 v = editStyle.GetCursorPixelPosition(editRect, editContent, i);
            v.x += 5000;
            return IndexAt(v);
        }

        // Editing.

        public bool RemoveSelection()
        {
            LowerIndicesToLength();
            if (cursorIndex == selectIndex)
                return false;
            int min = Min;
            text = text.Remove(min, Max - min);
            Collapse(min);
            dropIndex = -1;
            return true;
        }

        public void ReplaceSelectionWith(string replacement)
        {
            RemoveSelection();
            text = text.Insert(cursorIndex, replacement);
            Collapse(cursorIndex + replacement.Length);
            dropIndex = -1;
        }

        public void InsertChar(char c) { ReplaceSelectionWith(c.ToString()); }

        public bool DeleteForward()
        {
            if (SelectionExists())
            {
                RemoveSelection();
                return true;
            }
            if (cursorIndex >= text.Length)
                return false;
            text = text.Remove(cursorIndex, 1);
            return true;
        }

        public bool DeleteBackward()
        {
            if (SelectionExists())
            {
                RemoveSelection();
                return true;
            }
            if (cursorIndex <= 0)
                return false;
            text = text.Remove(cursorIndex - 1, 1);
            Collapse(cursorIndex - 1);
            dropIndex = -1;
            return true;
        }

        public bool DeleteClassBackward()
        {
            if (SelectionExists())
            {
                RemoveSelection();
                return true;
            }
            int p = PrevWordBoundary(cursorIndex);
            if (p == cursorIndex)
                return false;
            text = text.Remove(p, cursorIndex - p);
            Collapse(p);
            return true;
        }

        public bool DeleteClassForward()
        {
            if (SelectionExists())
            {
                RemoveSelection();
                return true;
            }
            int p = NextWordBoundary(cursorIndex);
            if (cursorIndex >= text.Length)
                return false;
            text = text.Remove(cursorIndex, p - cursorIndex);
            return true;
        }

        public void CopySelection()
        {
            if (SelectionExists() && !isPassword)
                GUIUtility.systemCopyBuffer = text.Substring(Min, Max - Min);
        }

        public bool CutSelection()
        {
            if (isPassword)
                return false;
            CopySelection();
            return RemoveSelection();
        }

        public bool PasteClipboard()
        {
            string pasted = GUIUtility.systemCopyBuffer;
            if (String.IsNullOrEmpty(pasted))
                return false;
            ReplaceSelectionWith(pasted);
            return true;
        }

        public void MoveSelectionToDropIndex()
        {
            if (dropIndex == -1)
                return;
            int p = dropIndex;
            string moved = SelectedString();
            text = text.Insert(p, moved);
            if (p < cursorIndex)
            {
                cursorIndex += moved.Length;
                selectIndex += moved.Length;
            }
            RemoveSelection();
            Collapse(p);
            dropIndex = -1;
        }

        // Cursor and selection moves.

        public void CaretLeft()
        {
            if (SelectionExists())
                Collapse(Min);
            else
                Collapse(Math.Max(cursorIndex - 1, 0));
            dropIndex = -1;
        }

        public void CaretRight()
        {
            if (SelectionExists())
                Collapse(Max);
            else
            {
                ++cursorIndex;
                ClampIndices();
                selectIndex = cursorIndex;
            }
            dropIndex = -1;
        }

        public void CaretUp()
        {
            Collapse(Max);
            Collapse(PixelStep(-1));
            if (cursorIndex <= 0)
                dropIndex = -1;
        }

        public void CaretDown()
        {
            Collapse(Min);
            Collapse(PixelStep(LineStep));
            if (cursorIndex == text.Length)
                dropIndex = -1;
        }

        public void CaretVisualLineStart() { Collapse(VisualLineStartIndex(Min)); }
        public void CaretVisualLineEnd() { Collapse(VisualLineEndIndex(Max)); }

        public void CaretLineStart() { Collapse(LineFeedBackward(Min - 1) + 1); }

        public void CaretLineEnd()
        {
            int found = LineFeedForward(Max);
            Collapse(found >= 0 ? found : text.Length);
        }

        public void CaretTextStart() { Collapse(0); }
        public void CaretTextEnd() { Collapse(text.Length); }

        public void CaretWordStart() { Collapse(FindWordStart(Min)); }

        public void CaretWordEnd()
        {
            Collapse(FindWordEnd(Max));
            dropIndex = -1;
        }

        public void CaretParagraphDown()
        {
            cursorIndex = Max;
            if (cursorIndex < text.Length)
            {
                int found = LineFeedForward(cursorIndex + 1);
                Collapse(found >= 0 ? found : text.Length);
            }
        }

        public void CaretParagraphUp()
        {
            cursorIndex = Min;
            Collapse(cursorIndex > 1 ? LineFeedBackward(cursorIndex - 2) + 1 : 0);
        }

        public void CaretClassRight()
        {
            if (SelectionExists())
                CaretRight();
            else
                Collapse(NextWordBoundary(cursorIndex));
            dropIndex = -1;
        }

        public void CaretClassLeft()
        {
            if (SelectionExists())
                CaretLeft();
            else
                Collapse(PrevWordBoundary(cursorIndex));
            dropIndex = -1;
        }

        void SwapEnds()
        {
            int kept = cursorIndex;
            cursorIndex = selectIndex;
            selectIndex = kept;
        }

        public void ExtendLeft()
        {
            if (wordJustSelected && cursorIndex > selectIndex)
                SwapEnds();
            wordJustSelected = false;
            cursorIndex = Math.Max(cursorIndex - 1, 0);
        }

        public void ExtendRight()
        {
            if (wordJustSelected && cursorIndex < selectIndex)
                SwapEnds();
            wordJustSelected = false;
            cursorIndex = Math.Min(cursorIndex + 1, text.Length);
        }

        public void ExtendUp() { cursorIndex = PixelStep(-1); }
        public void ExtendDown() { cursorIndex = PixelStep(LineStep); }

        // The selection grows back to the start of the visual line its start is on, or on to the end
        // of the line its end is on; the cursor goes to the grown end.
        public void GrowToVisualLineStart()
        {
            if (cursorIndex < selectIndex)
                cursorIndex = VisualLineStartIndex(cursorIndex);
            else
            {
                int kept = cursorIndex;
                cursorIndex = VisualLineStartIndex(selectIndex);
                selectIndex = kept;
            }
            dropIndex = -1;
        }

        public void GrowToVisualLineEnd()
        {
            if (cursorIndex > selectIndex)
                cursorIndex = VisualLineEndIndex(cursorIndex);
            else
            {
                int kept = cursorIndex;
                cursorIndex = VisualLineEndIndex(selectIndex);
                selectIndex = kept;
            }
            dropIndex = -1;
        }

        public void ExtendVisualLineStart()
        {
            cursorIndex = VisualLineStartIndex(cursorIndex);
            dropIndex = -1;
        }

        public void ExtendVisualLineEnd()
        {
            cursorIndex = VisualLineEndIndex(cursorIndex);
            dropIndex = -1;
        }

        public void ExtendTextStart() { cursorIndex = 0; }
        public void ExtendTextEnd() { cursorIndex = text.Length; }

        public void ExtendWordStart()
        {
            bool after = cursorIndex > selectIndex;
            int other = selectIndex;
            selectIndex = cursorIndex;
            CaretWordStart();
            selectIndex = other;
            if (after)
                cursorIndex = Math.Max(cursorIndex, other);
            dropIndex = -1;
        }

        public void ExtendWordEnd()
        {
            bool before = cursorIndex < selectIndex;
            int other = selectIndex;
            selectIndex = cursorIndex;
            CaretWordEnd();
            selectIndex = other;
            if (before)
                cursorIndex = Math.Min(cursorIndex, other);
            dropIndex = -1;
        }

        public void ExtendClassLeft()
        {
            cursorIndex = PrevWordBoundary(cursorIndex);
            dropIndex = -1;
        }

        public void ExtendClassRight()
        {
            cursorIndex = NextWordBoundary(cursorIndex);
            dropIndex = -1;
        }

        public void ExtendParagraphUp()
        {
            bool after = cursorIndex > selectIndex;
            if (cursorIndex > 1)
            {
                cursorIndex = LineFeedBackward(cursorIndex - 2) + 1;
                if (after && cursorIndex < selectIndex)
                    cursorIndex = selectIndex;
            }
            else
                cursorIndex = 0;
            dropIndex = -1;
        }

        public void ExtendParagraphDown()
        {
            bool before = cursorIndex < selectIndex;
            if (cursorIndex < text.Length)
            {
                int found = LineFeedForward(cursorIndex + 1);
                cursorIndex = found >= 0 ? found : text.Length;
                if (before && cursorIndex > selectIndex)
                    cursorIndex = selectIndex;
            }
            dropIndex = -1;
        }

        public void SelectWholeText()
        {
            cursorIndex = 0;
            selectIndex = text.Length;
            dropIndex = -1;
        }

        public void ClearSelection()
        {
            selectIndex = cursorIndex;
            dropIndex = -1;
        }

        public void SelectWordAtCursor()
        {
            dropIndex = -1;
            selectIndex = cursorIndex;
            int len = text.Length;
            if (len == 0)
                return;
            if (cursorIndex >= len)
                cursorIndex = len - 1;
            if (selectIndex >= len)
                --selectIndex;
            if (cursorIndex < selectIndex)
            {
                cursorIndex = ClassRunEnd(cursorIndex, -1);
                selectIndex = ClassRunEnd(selectIndex, 1);
            }
            else
            {
                cursorIndex = ClassRunEnd(cursorIndex, 1);
                selectIndex = ClassRunEnd(selectIndex, -1);
            }
            wordJustSelected = true;
        }

        public void SelectParagraphAtCursor()
        {
            dropIndex = -1;
            if (cursorIndex < text.Length)
            {
                int found = LineFeedForward(cursorIndex);
                cursorIndex = found >= 0 ? found + 1 : text.Length;
            }
            if (selectIndex != 0)
                selectIndex = LineFeedBackward(selectIndex - 1) + 1;
        }

        // The pointer's operations; points are in the control's space and scroll with the text.

        int IndexAtPoint(Vector2 point) { return IndexAt(point + textScroll); }

        // With shift held the other end moves to the point and the cursor stays.
        public void MoveCursorToPoint(Vector2 point)
        {
            selectIndex = IndexAtPoint(point);
            Event current = Event.current;
            if (current == null || !current.shift)
                cursorIndex = selectIndex;
            ClampIndices();
        }

        public void MoveDropCursorToPoint(Vector2 point)
        {
            dropIndex = IndexAtPoint(point);
            ClampIndices();
        }

        public bool PointInsideSelection(Vector2 point)
        {
            int i = IndexAtPoint(point);
            return Min < i && i < Max;
        }

        // A drag after a double or triple click snaps both ends to the word or paragraph it started on
        // and the one under the pointer. The ends stay in the text: over an empty text, from its start
        // or from a first paragraph, the snaps' searches give -1.
        public void SelectToPoint(Vector2 point)
        {
            SnapToPoint(point);
            ClampIndices();
        }

        void SnapToPoint(Vector2 point)
        {
            int i = IndexAtPoint(point);
            int len = text.Length;
            if (!dragSelectsWords)
            {
                cursorIndex = i;
                return;
            }
            if (dragSnap == DragSnap.ByWord)
            {
                if (i < dragStartIndex)
                {
                    cursorIndex = ClassRunEnd(i, -1);
                    selectIndex = ClassRunEnd(dragStartIndex, 1);
                }
                else
                {
                    if (i >= len)
                        i = len - 1;
                    cursorIndex = ClassRunEnd(i, 1);
                    selectIndex = ClassRunEnd(dragStartIndex - 1, -1);
                }
                return;
            }
            if (i < dragStartIndex)
            {
                cursorIndex = i > 0 ? LineFeedBackward(i - 2) + 1 : 0;
                selectIndex = LineFeedBackward(dragStartIndex);
            }
            else
            {
                int end = i < len ? LineFeedForward(i + 1) + 1 : len;
                cursorIndex = end <= 0 ? len : end;
                selectIndex = LineFeedBackward(dragStartIndex - 2) + 1;
            }
        }

        public void SetDragSelectsWords(bool on)
        {
            dragSelectsWords = on;
            dragStartIndex = cursorIndex;
        }

        public void SetDragSnap(DragSnap snap) { dragSnap = snap; }

        // Draws the text with the selection, the cursor, the drop cursor and a composition in place of
        // the selection, scrolled so the cursor stays inside the padding.
        public void DrawWithCursor(string newText)
        {
            string kept = text;
            string composition = Input.compositionString;
            bool composing = !String.IsNullOrEmpty(composition);
            if (composing)
                text = newText.Substring(0, cursorIndex) + composition + newText.Substring(selectIndex);
            else
                text = newText;
            cursorPixelPos = editStyle.GetCursorPixelPosition(new Rect(0, 0, editRect.width, editRect.height),
                                                              editContent, cursorIndex);
            Input.compositionCursorPos = cursorPixelPos + new Vector2(editRect.x, editRect.y + editStyle.lineHeight);
            ScrollToCursor();
            editStyle.contentOffset = -textScroll;
            editStyle.Internal_clipOffset = textScroll;
            if (composing)
                editStyle.DrawWithTextSelection(editRect, editContent, ownerId, cursorIndex,
                                                cursorIndex + composition.Length, true);
            else
                editStyle.DrawWithTextSelection(editRect, editContent, ownerId, cursorIndex, selectIndex);
            if (dropIndex != -1)
                editStyle.DrawCursor(editRect, editContent, ownerId, dropIndex);
            editStyle.contentOffset = Vector2.zero;
            editStyle.Internal_clipOffset = Vector2.zero;
            text = kept;
        }

        void ScrollToCursor()
        {
            RectOffset padding = editStyle.padding;
            Rect inner = padding.Remove(editRect);
            Vector2 size = editStyle.CalcSize(editContent);
            float lineHeight = editStyle.lineHeight;
            if (size.x < inner.width)
                textScroll.x = 0;
            else
            {
                if (cursorPixelPos.x + 1 > textScroll.x + inner.width)
                    textScroll.x = cursorPixelPos.x - inner.width;
                if (cursorPixelPos.x < textScroll.x + padding.left)
                    textScroll.x = cursorPixelPos.x - padding.left;
            }
            if (size.y < inner.height)
                textScroll.y = 0;
            else
            {
                if (cursorPixelPos.y + lineHeight > textScroll.y + inner.height + padding.top)
                    textScroll.y = cursorPixelPos.y - inner.height - padding.top + lineHeight;
                if (cursorPixelPos.y < textScroll.y + padding.top)
                    textScroll.y = cursorPixelPos.y - padding.top;
            }
            if (textScroll.y > 0 && size.y - textScroll.y < inner.height)
                textScroll.y = size.y - inner.height - padding.top - padding.bottom;
            if (textScroll.y < 0)
                textScroll.y = 0;
        }

        // Operations by value; true only for edits that changed the text.
        public bool RunOperation(TextEditOperation operation)
        {
            switch (operation)
            {
            case TextEditOperation.CaretLeft: CaretLeft(); break;
            case TextEditOperation.CaretRight: CaretRight(); break;
            case TextEditOperation.CaretUp: CaretUp(); break;
            case TextEditOperation.CaretDown: CaretDown(); break;
            case TextEditOperation.CaretVisualLineStart: CaretVisualLineStart(); break;
            case TextEditOperation.CaretVisualLineEnd: CaretVisualLineEnd(); break;
            case TextEditOperation.CaretLineStart: CaretLineStart(); break;
            case TextEditOperation.CaretLineEnd: CaretLineEnd(); break;
            case TextEditOperation.CaretTextStart: CaretTextStart(); break;
            case TextEditOperation.CaretTextEnd: CaretTextEnd(); break;
            case TextEditOperation.CaretWordStart: CaretWordStart(); break;
            case TextEditOperation.CaretWordEnd: CaretWordEnd(); break;
            case TextEditOperation.CaretParagraphDown: CaretParagraphDown(); break;
            case TextEditOperation.CaretParagraphUp: CaretParagraphUp(); break;
            case TextEditOperation.CaretClassRight: CaretClassRight(); break;
            case TextEditOperation.CaretClassLeft: CaretClassLeft(); break;
            case TextEditOperation.ExtendLeft: ExtendLeft(); break;
            case TextEditOperation.ExtendRight: ExtendRight(); break;
            case TextEditOperation.ExtendUp: ExtendUp(); break;
            case TextEditOperation.ExtendDown: ExtendDown(); break;
            case TextEditOperation.GrowToVisualLineStart: GrowToVisualLineStart(); break;
            case TextEditOperation.GrowToVisualLineEnd: GrowToVisualLineEnd(); break;
            case TextEditOperation.ExtendVisualLineStart: ExtendVisualLineStart(); break;
            case TextEditOperation.ExtendVisualLineEnd: ExtendVisualLineEnd(); break;
            case TextEditOperation.ExtendTextStart: ExtendTextStart(); break;
            case TextEditOperation.ExtendTextEnd: ExtendTextEnd(); break;
            case TextEditOperation.ExtendWordStart: ExtendWordStart(); break;
            case TextEditOperation.ExtendWordEnd: ExtendWordEnd(); break;
            case TextEditOperation.ExtendClassLeft: ExtendClassLeft(); break;
            case TextEditOperation.ExtendClassRight: ExtendClassRight(); break;
            case TextEditOperation.ExtendParagraphUp: ExtendParagraphUp(); break;
            case TextEditOperation.ExtendParagraphDown: ExtendParagraphDown(); break;
            case TextEditOperation.DeleteForward: return DeleteForward();
            case TextEditOperation.DeleteBackward: return DeleteBackward();
            case TextEditOperation.DeleteClassBackward: return DeleteClassBackward();
            case TextEditOperation.DeleteClassForward: return DeleteClassForward();
            case TextEditOperation.CutSelection: return CutSelection();
            case TextEditOperation.CopySelection: CopySelection(); break;
            case TextEditOperation.PasteClipboard: return PasteClipboard();
            case TextEditOperation.SelectWholeText: SelectWholeText(); break;
            case TextEditOperation.ClearSelection: ClearSelection(); break;
            default: Debug.Log("Text edit operation without a handler: " + operation); break;
            }
            return false;
        }

        // Looks the key up without the caps lock flag; the event's modifiers are left as they were.
        public bool ApplyKeyEvent(Event e)
        {
            if (keyOperations == null)
                BuildKeyBindings();
            EventModifiers kept = e.modifiers;
            e.modifiers &= ~EventModifiers.CapsLock;
            object bound = keyOperations[e];
            e.modifiers = kept;
            if (bound == null)
                return false;
            RunOperation((TextEditOperation)bound);
            return true;
        }

        static void Bind(string key, TextEditOperation operation)
        {
            keyOperations[Event.KeyboardEvent(key)] = operation;
        }

        static void BuildKeyBindings()
        {
            keyOperations = new Hashtable();
            Bind("left", TextEditOperation.CaretLeft);
            Bind("right", TextEditOperation.CaretRight);
            Bind("up", TextEditOperation.CaretUp);
            Bind("down", TextEditOperation.CaretDown);
            Bind("#left", TextEditOperation.ExtendLeft);
            Bind("#right", TextEditOperation.ExtendRight);
            Bind("#up", TextEditOperation.ExtendUp);
            Bind("#down", TextEditOperation.ExtendDown);
            Bind("delete", TextEditOperation.DeleteForward);
            Bind("backspace", TextEditOperation.DeleteBackward);
            Bind("#backspace", TextEditOperation.DeleteBackward);

            Bind("home", TextEditOperation.CaretVisualLineStart);
            Bind("end", TextEditOperation.CaretVisualLineEnd);
            Bind("&left", TextEditOperation.CaretWordStart);
            Bind("&right", TextEditOperation.CaretWordEnd);
            Bind("&up", TextEditOperation.CaretParagraphUp);
            Bind("&down", TextEditOperation.CaretParagraphDown);
            Bind("^left", TextEditOperation.CaretClassLeft);
            Bind("^right", TextEditOperation.CaretClassRight);
            Bind("^up", TextEditOperation.CaretParagraphUp);
            Bind("^down", TextEditOperation.CaretParagraphDown);
            Bind("#^left", TextEditOperation.ExtendClassLeft);
            Bind("#^right", TextEditOperation.ExtendClassRight);
            Bind("#^up", TextEditOperation.ExtendParagraphUp);
            Bind("#^down", TextEditOperation.ExtendParagraphDown);
            Bind("#home", TextEditOperation.ExtendVisualLineStart);
            Bind("#end", TextEditOperation.ExtendVisualLineEnd);
            Bind("&delete", TextEditOperation.DeleteClassForward);
            Bind("&backspace", TextEditOperation.DeleteClassBackward);
            Bind("%a", TextEditOperation.SelectWholeText);
            Bind("%x", TextEditOperation.CutSelection);
            Bind("%c", TextEditOperation.CopySelection);
            Bind("%v", TextEditOperation.PasteClipboard);
            Bind("#delete", TextEditOperation.CutSelection);
            Bind("^insert", TextEditOperation.CopySelection);
            Bind("#insert", TextEditOperation.PasteClipboard);
        }
    }
}
