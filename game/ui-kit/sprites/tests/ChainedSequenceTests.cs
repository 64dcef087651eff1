using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.SpriteKit.Tests
{
    [TestFixture]
    public class ChainedSequenceTests
    {
        // Segment s's frame i starts at x = 10 s + i, so a played list names segment and frame.
        static ChainedSequence Chain(int extraPasses, bool bounce, params int[] frameCounts)
        {
            var chain = new ChainedSequence { extraPasses = extraPasses, bounce = bounce };
            for (int s = 0; s < frameCounts.Length; ++s)
            {
                var segment = new GridFrameSequence();
                var frames = new SPRITE_FRAME[frameCounts[s]];
                for (int i = 0; i < frames.Length; ++i)
                {
                    frames[i] = new SPRITE_FRAME(0);
                    frames[i].texRect = new Rect(10 * s + i, 0, 1, 1);
                }
                segment.ReplaceFrames(frames);
                chain.AddSegment(segment);
            }
            return chain;
        }

        static string Played(ChainedSequence chain, int most, List<int> steps = null)
        {
            var shown = new List<string>();
            var frame = new SPRITE_FRAME(0);
            for (int i = 0; i < most && chain.TryAdvance(ref frame); ++i)
            {
                shown.Add(((int)frame.texRect.x).ToString());
                if (steps != null)
                    steps.Add(chain.StepCounter);
            }
            return string.Join(" ", shown.ToArray());
        }

        [Test]
        public void ChainsPlayTheirSegmentsInTurnAndBounceBackThroughThem()
        {
            ChainedSequence reversed = Chain(0, false, 2, 3);
            reversed.StartReversed();
            var cases = new[] {
                new { what = "once", chain = Chain(0, false, 2, 3), played = "0 1 10 11 12" },
                new { what = "twice", chain = Chain(1, false, 2, 3), played = "0 1 10 11 12 0 1 10 11 12" },
                new { what = "endless", chain = Chain(-1, false, 1, 2),
                      played = "0 10 11 0 10 11 0 10 11 0 10 11 0 10 11 0 10 11 0 10" },
                // Back from the segment before the last, each reversed; the low end ends the pass, and
                // the next goes on from the second segment: no segment plays twice at a turn.
                new { what = "bouncing", chain = Chain(0, true, 2, 3), played = "0 1 10 11 12 1 0" },
                new { what = "bouncing twice", chain = Chain(1, true, 2, 2, 2),
                      played = "0 1 10 11 20 21 11 10 1 0 10 11 20 21 11 10 1 0" },
                new { what = "reversed", chain = reversed, played = "12 11 10 1 0" },
                new { what = "empty", chain = Chain(-1, false), played = "" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.played, Played(c.chain, 20), c.what);

            var steps = new List<int>();
            Played(Chain(1, false, 2, 3), 7, steps);
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 3, 4, 0, 1 }, steps, "frames stepped in the pass");
        }

        [Test]
        public void LengthsAndSeeksFollowTheSegmentsShares()
        {
            var cases = new[] {
                new { chain = Chain(0, false, 6, 3), length = 0.6f, shown = 9 },
                new { chain = Chain(2, false, 6, 3), length = 1.8f, shown = 9 },
                new { chain = Chain(0, true, 6, 3), length = 1.2f, shown = 9 },
                new { chain = Chain(-1, false, 6, 3), length = -1f, shown = 9 },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.length, c.chain.TotalLength, 1e-5f);
                Assert.AreEqual(c.shown, c.chain.TotalFramesShown());
            }

            // Four frames and twelve: halfway lies a third into the second segment.
            ChainedSequence chain = Chain(0, false, 4, 12);
            chain.SeekWithinPass(0.5f);
            Assert.AreEqual(1, chain.SegmentIndex);
            Assert.AreEqual(3, chain.CurrentSegment.FrameIndex, "a third of its 11 steps");
            Assert.AreEqual(11, chain.StepCounter);
            var frame = new SPRITE_FRAME(0);
            Assert.IsTrue(chain.TryAdvance(ref frame));
            Assert.AreEqual(14, (int)frame.texRect.x, "play goes on from there");

            // Bouncing, the second half walks back from the last segment.
            ChainedSequence bouncing = Chain(0, true, 4, 12);
            bouncing.SeekWithinPass(0.75f);
            Assert.AreEqual(-1, bouncing.SegmentDirection);
            Assert.AreEqual(1, bouncing.SegmentIndex, "half of the way back lies in the long segment");
            Assert.AreEqual(-1, bouncing.CurrentSegment.Direction);

            // Over passes, the pass comes first.
            ChainedSequence twice = Chain(1, false, 4, 12);
            twice.SeekNormalized(0.75f);
            Assert.AreEqual(1, twice.PassesDone);
            Assert.AreEqual(1, twice.SegmentIndex);
        }

        [Test]
        public void ClonesCopyTheSegmentsAndSegmentEditsKeepTheLength()
        {
            ChainedSequence chain = Chain(0, false, 2, 3);
            var frame = new SPRITE_FRAME(0);
            chain.TryAdvance(ref frame);
            ChainedSequence copy = chain.Clone();
            Assert.AreEqual(-1, copy.StepCounter, "a copy starts its count anew");
            Assert.AreNotSame(chain.Segments[1], copy.Segments[1]);
            copy.ReplaceSegmentFrames(1, new SPRITE_FRAME[0]);
            Assert.AreEqual(3, chain.Segments[1].FrameCount, "the original keeps its frames");
            Assert.AreEqual(2 / 15f, copy.TotalLength, 1e-6f);
            copy.AppendFramesToSegment(0, new[] { new SPRITE_FRAME(0) });
            Assert.AreEqual(3 / 15f, copy.TotalLength, 1e-6f);
            copy.AppendFramesToSegment(5, new[] { new SPRITE_FRAME(0) });
            Assert.AreEqual(3 / 15f, copy.TotalLength, 1e-6f, "a segment beyond the chain changes nothing");
        }
    }
}
