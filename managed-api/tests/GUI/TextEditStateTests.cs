using NUnit.Framework;
using VarurIzorov;
using Op = VarurIzorov.TextEditState.TextEditOperation;

namespace Ziruz.Testing
{
    // The text model of a text field: index searches, moves, extensions, deletions, the clipboard,
    // focus and key bindings, on states made with a text and a cursor.
    [TestFixture]
    public class TextEditStateTests
    {
        static TextEditState Editing(string text, int cursor, int other)
        {
            var state = new TextEditState();
            state.editContent.text = text;
            state.cursorIndex = cursor;
            state.selectIndex = other;
            return state;
        }

        static TextEditState Editing(string text, int cursor) { return Editing(text, cursor, cursor); }

        static int After(string text, int cursor, Op op)
        {
            var state = Editing(text, cursor);
            state.RunOperation(op);
            return state.cursorIndex;
        }

        [Test]
        public void ANewStateHasAnEmptyTextAndNoDropIndex()
        {
            var state = new TextEditState();
            Assert.AreEqual("", state.editContent.text ?? "");
            Assert.AreSame(GUIStyle.none, state.editStyle);
            Assert.AreEqual(-1, state.dropIndex);
            Assert.AreEqual(Vector2.zero, state.textScroll);
        }

        [Test]
        public void ClassMovesSkipARunAndTheSpacesAfterIt()
        {
            Assert.AreEqual(3, After("ab cd", 0, Op.CaretClassRight));
            Assert.AreEqual(2, After("ab cd", 0, Op.CaretWordEnd));
            Assert.AreEqual(4, After("ab, cd", 2, Op.CaretClassRight));
            Assert.AreEqual(2, After("a\tb", 1, Op.CaretClassRight), "a tab is a boundary of its own");
            Assert.AreEqual(1, After("a\rb", 1, Op.CaretClassRight), "a carriage return does not move");
            Assert.AreEqual(4, After("ab  cd", 6, Op.CaretClassLeft));
            Assert.AreEqual(0, After("ab  cd", 4, Op.CaretClassLeft));
        }

        [Test]
        public void DeletingAClassForwardKeepsTheCursor()
        {
            var state = Editing("ab cd", 0);
            Assert.IsTrue(state.RunOperation(Op.DeleteClassForward));
            Assert.AreEqual("cd", state.editContent.text);
            Assert.AreEqual(0, state.cursorIndex);
        }

        [Test]
        public void CharacterMovesStopAtTheEndsAndCollapseSelections()
        {
            Assert.AreEqual(0, After("abc", 0, Op.CaretLeft));
            Assert.AreEqual(3, After("abc", 3, Op.CaretRight));
            var left = Editing("abcdef", 4, 1);
            left.CaretLeft();
            Assert.AreEqual(1, left.cursorIndex);
            Assert.AreEqual(1, left.selectIndex);
            var right = Editing("abcdef", 1, 4);
            right.CaretRight();
            Assert.AreEqual(4, right.cursorIndex);
            Assert.AreEqual(4, right.selectIndex);
        }

        [Test]
        public void LineAndParagraphMovesSearchForLineFeeds()
        {
            const string text = "ab\ncd";
            Assert.AreEqual(3, After(text, 4, Op.CaretLineStart));
            Assert.AreEqual(2, After(text, 0, Op.CaretLineEnd));
            Assert.AreEqual(3, After(text, 4, Op.CaretParagraphUp));
            Assert.AreEqual(0, After(text, 3, Op.CaretParagraphUp));
            Assert.AreEqual(0, After(text, 1, Op.CaretParagraphUp));
            Assert.AreEqual(2, After(text, 0, Op.CaretParagraphDown));
            Assert.AreEqual(0, After(text, 5, Op.CaretTextStart));
            Assert.AreEqual(5, After(text, 0, Op.CaretTextEnd));
        }

        [Test]
        public void ExtendingAParagraphUpKeepsTheOtherEnd()
        {
            var state = Editing("ab\ncd", 1, 3);
            state.RunOperation(Op.ExtendParagraphUp);
            Assert.AreEqual(0, state.cursorIndex);
            Assert.AreEqual(3, state.selectIndex);
        }

        [Test]
        public void AJustSelectedWordTurnsToTheSideItExtendsTo()
        {
            var state = Editing("one two three", 5);
            state.SelectWordAtCursor();
            Assert.AreEqual(7, state.cursorIndex);
            Assert.AreEqual(4, state.selectIndex);
            Assert.AreEqual("two", state.SelectedString());
            state.ExtendLeft();
            Assert.AreEqual(3, state.cursorIndex, "the ends were swapped, then the cursor moved left");
            Assert.AreEqual(7, state.selectIndex);
            Assert.IsFalse(state.wordJustSelected);
        }

        [Test]
        public void AParagraphIsSelectedWithItsLineFeed()
        {
            var state = Editing("ab\ncd\nef", 4);
            state.SelectParagraphAtCursor();
            Assert.AreEqual(6, state.cursorIndex);
            Assert.AreEqual(3, state.selectIndex);
        }

        [Test]
        public void DeletionsAtTheEndsDoNothingAndRemoveSelections()
        {
            Assert.IsFalse(Editing("abc", 0).DeleteBackward());
            Assert.IsFalse(Editing("abc", 3).DeleteForward());
            var backward = Editing("abcdef", 4, 1);
            Assert.IsTrue(backward.DeleteBackward());
            Assert.AreEqual("aef", backward.editContent.text);
            Assert.AreEqual(1, backward.cursorIndex);
            var forward = Editing("abcdef", 1, 4);
            Assert.IsTrue(forward.DeleteForward());
            Assert.AreEqual("aef", forward.editContent.text);
            var single = Editing("abc", 2);
            Assert.IsTrue(single.DeleteBackward());
            Assert.AreEqual("ac", single.editContent.text);
            Assert.AreEqual(1, single.cursorIndex);
        }

        [Test]
        public void TheClipboardCarriesTextButNotPasswords()
        {
            GUIUtility.systemCopyBuffer = "";
            var state = Editing("hello world", 0, 5);
            Assert.IsTrue(state.CutSelection());
            Assert.AreEqual("hello", GUIUtility.systemCopyBuffer);
            Assert.AreEqual(" world", state.editContent.text);
            state.CaretTextEnd();
            Assert.IsTrue(state.PasteClipboard());
            Assert.AreEqual(" worldhello", state.editContent.text);

            var password = Editing("secret", 0, 6);
            password.isPassword = true;
            Assert.IsFalse(password.CutSelection());
            password.CopySelection();
            Assert.AreEqual("hello", GUIUtility.systemCopyBuffer);
            Assert.AreEqual("secret", password.editContent.text);

            var line = Editing("ab", 1);
            GUIUtility.systemCopyBuffer = "x\ny";
            Assert.IsTrue(line.PasteClipboard());
            Assert.AreEqual("ax\nyb", line.editContent.text, "a single-line control takes the line feed too");
            GUIUtility.systemCopyBuffer = "";
            Assert.IsFalse(line.PasteClipboard());
        }

        [Test]
        public void ADraggedSelectionLandsAtTheDropIndex()
        {
            var state = Editing("abcdef", 1, 3);
            state.dropIndex = 5;
            state.MoveSelectionToDropIndex();
            Assert.AreEqual("adebcf", state.editContent.text);
            Assert.AreEqual(5, state.cursorIndex);
            Assert.AreEqual(-1, state.dropIndex);
        }

        [Test]
        public void ClampingRepairsIndicesPastTheText()
        {
            var state = Editing("ab", 7, 9);
            state.dropIndex = 8;
            state.ClampIndices();
            Assert.AreEqual(2, state.cursorIndex);
            Assert.AreEqual(2, state.selectIndex);
            Assert.AreEqual(2, state.dropIndex);
            state.SaveState();
            state.editContent.text = "changed";
            state.cursorIndex = 0;
            state.RestoreSavedState();
            Assert.AreEqual("ab", state.editContent.text);
            Assert.AreEqual(2, state.cursorIndex);
        }

        [Test]
        public void FocusSelectsASingleLineAndResetsTheScroll()
        {
            var line = Editing("abc", 1);
            ((IKeyboardFocusListener)line).KeyboardFocusGained();
            Assert.AreEqual(0, line.cursorIndex);
            Assert.AreEqual(3, line.selectIndex);
            var area = Editing("abc", 2);
            area.isMultiline = true;
            area.FocusGained();
            Assert.AreEqual(0, area.cursorIndex);
            Assert.AreEqual(0, area.selectIndex);
            area.textScroll = new Vector2(5, 5);
            ((IKeyboardFocusListener)area).KeyboardFocusLost();
            Assert.AreEqual(Vector2.zero, area.textScroll);
        }

        [Test]
        public void KeysFindTheirBindingsWithoutCapsLock()
        {
            var state = Editing("ab cd", 0);
            Event key = Event.KeyboardEvent("^right");
            key.modifiers |= EventModifiers.CapsLock;
            EventModifiers before = key.modifiers;
            Assert.IsTrue(state.ApplyKeyEvent(key));
            Assert.AreEqual(3, state.cursorIndex);
            Assert.AreEqual(before, key.modifiers);
            Assert.IsTrue(state.ApplyKeyEvent(Event.KeyboardEvent("backspace")));
            Assert.AreEqual("abcd", state.editContent.text);
            Assert.IsFalse(state.ApplyKeyEvent(Event.KeyboardEvent("f5")));
        }

        [Test]
        public void OperationsWithoutAHandlerChangeNothing()
        {
            var state = Editing("abc", 1, 2);
            Assert.IsFalse(state.RunOperation((Op)8));
            Assert.IsFalse(state.RunOperation((Op)99));
            Assert.AreEqual(1, state.cursorIndex);
            Assert.AreEqual(2, state.selectIndex);
            Assert.AreEqual("abc", state.editContent.text);
        }
    }
}
