using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.SpriteKit.Tests
{
    [TestFixture]
    public class FrameSequenceTests
    {
        // Frames told apart by their x: frame i starts at x = i.
        static FrameSequence Numbered(int count, int extraPasses, bool bounce)
        {
            var sequence = new FrameSequence { extraPasses = extraPasses, bounce = bounce };
            var frames = new SPRITE_FRAME[count];
            for (int i = 0; i < count; ++i)
            {
                frames[i] = new SPRITE_FRAME(0);
                frames[i].texRect = new Rect(i, 0, 1, 1);
            }
            sequence.ReplaceFrames(frames);
            return sequence;
        }

        static string Played(FrameSequence sequence, int most)
        {
            var shown = new List<string>();
            var frame = new SPRITE_FRAME(0);
            for (int i = 0; i < most && sequence.TryAdvance(ref frame); ++i)
                shown.Add(((int)frame.texRect.x).ToString());
            return string.Join(" ", shown.ToArray());
        }

        [Test]
        public void SequencesPlayTheirPassesForwardsBackwardsAndBouncing()
        {
            FrameSequence reversed = Numbered(4, 1, false);
            reversed.StartReversed();
            var cases = new[] {
                new { what = "once", sequence = Numbered(4, 0, false), played = "0 1 2 3" },
                new { what = "bouncing once", sequence = Numbered(4, 0, true), played = "0 1 2 3 2 1 0" },
                new { what = "twice", sequence = Numbered(2, 1, false), played = "0 1 0 1" },
                new { what = "endless", sequence = Numbered(3, -1, false), played = "0 1 2 0 1 2 0 1 2 0" },
                new { what = "reversed twice", sequence = reversed, played = "3 2 1 0 3 2 1 0" },
                new { what = "no frames", sequence = Numbered(0, -1, false), played = "" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.played, Played(c.sequence, 10), c.what);
            var kept = new SPRITE_FRAME(0);
            kept.texRect = new Rect(7, 7, 1, 1);
            Assert.IsFalse(Numbered(0, 0, false).TryAdvance(ref kept));
            Assert.AreEqual(7, kept.texRect.x, "an ended sequence leaves the frame as it was");
        }

        [Test]
        public void LengthsCountPassesAndBounces()
        {
            FrameSequence six = Numbered(6, 0, false);
            Assert.AreEqual(0.4f, six.PassLength, 1e-6f, "6 frames at 15 a second");
            Assert.AreEqual(0.4f, six.TotalDuration(), 1e-6f);
            FrameSequence bouncing = Numbered(6, 2, true);
            Assert.AreEqual(0.4f * 2 * 3, bouncing.TotalDuration(), 1e-5f);
            Assert.AreEqual(36, bouncing.TotalFramesShown());
            FrameSequence endless = Numbered(3, -1, false);
            Assert.AreEqual(-1, endless.TotalDuration());
            Assert.AreEqual(-1, endless.TotalFramesShown());
        }

        [Test]
        public void GridsAndWrappingRowsCutCells()
        {
            var wrapping = new FrameSequence().BuildWrappingFrames(0.5f, 0.75f, 0.25f, 0.25f, 4);
            var starts = new[] { new Vector2(0.5f, 0.75f), new Vector2(0.75f, 0.75f), new Vector2(0, 0.5f),
                                 new Vector2(0.25f, 0.5f) };
            for (int i = 0; i < 4; ++i)
            {
                Assert.AreEqual(starts[i].x, wrapping[i].texRect.x, 1e-6f, "wrapping frame " + i);
                Assert.AreEqual(starts[i].y, wrapping[i].texRect.y, 1e-6f, "wrapping frame " + i);
                Assert.AreEqual(0.25f, wrapping[i].texRect.width, 1e-6f);
            }
            var sequence = new FrameSequence();
            SPRITE_FRAME[] grid = sequence.BuildGridFrames(0, 0.5f, 0.25f, 0.5f, 3, 2, 4);
            Assert.AreEqual(4, sequence.FrameCount);
            Assert.AreEqual(new Rect(0.5f, 0.5f, 0.25f, 0.5f), grid[2].texRect, "row 0 is full");
            Assert.AreEqual(new Rect(0, 0, 0.25f, 0.5f), grid[3].texRect, "then one cell of row 1");
        }

        [Test]
        public void SeekingFindsThePassFrameAndDirection()
        {
            FrameSequence bouncing = Numbered(5, 1, true);
            bouncing.SeekNormalized(0.875f);
            Assert.AreEqual(1, bouncing.PassesDone);
            Assert.AreEqual(2, bouncing.FrameIndex);
            Assert.AreEqual(-1, bouncing.Direction);
            FrameSequence single = Numbered(5, 0, true);
            single.SeekNormalized(0.75f);
            Assert.AreEqual(3, single.FrameIndex, "one pass: the bounce plays no part");
            single.SetFrameIndex(99);
            Assert.AreEqual(6, single.FrameIndex, "clamped to the count + 1");
        }

        [Test]
        public void ADescriptionBecomesFramesAndACloneLeavesItsSlot()
        {
            var state = new StateAnimation("pressed") { loopCycles = 2, loopReverse = true, framerate = 8,
                                                        onAnimEnd = FrameSequence.EndAction.Hide };
            state.frames = new[] { new SpriteFrameRecord { texRect = new Rect(0, 0, 0.5f, 0.5f) },
                                   new SpriteFrameRecord { texRect = new Rect(0.5f, 0, 0.5f, 0.5f) } };
            var sequence = new FrameSequence();
            sequence.LoadFromDescription(state, 3);
            Assert.AreEqual("pressed", sequence.title);
            Assert.AreEqual(3, sequence.slotIndex);
            Assert.AreEqual(2, sequence.extraPasses);
            Assert.IsTrue(sequence.bounce);
            Assert.AreEqual(FrameSequence.EndAction.Hide, sequence.endAction);
            Assert.AreEqual(0.25f, sequence.PassLength, 1e-6f);
            Assert.AreEqual(new Rect(0.5f, 0, 0.5f, 0.5f), sequence.FrameAtIndex(1).texRect);
            FrameSequence clone = sequence.Clone();
            Assert.AreEqual(-1, clone.slotIndex);
            Assert.AreEqual(2, clone.FrameCount);
            sequence.LoadFromDescription(null, 7);
            Assert.AreEqual(3, sequence.slotIndex, "no description changes nothing");
        }
    }
}
