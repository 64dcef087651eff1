using NUnit.Framework;
using VarurIzorov;

namespace Morvask.SpriteKit.Tests
{
    [TestFixture]
    public class GeometryDataTests
    {
        [Test]
        public void ARectangleKeepsItsCornersAndMeasuresAfterATransform()
        {
            var r = new Rect3D(new Rect(0, 0, 2, 1));
            Assert.AreEqual(new Vector3(0, 1, 0), r.PtTopLeft);
            Assert.AreEqual(new Vector3(2, 1, 0), r.PtTopRight);
            Assert.AreEqual(new Vector3(0, 0, 0), r.PtBottomLeft);
            Assert.AreEqual(new Vector3(2, 0, 0), r.PtBottomRight);
            Assert.AreEqual(new Rect(0, 0, 2, 1), r.ToRect());
            Assert.AreEqual(2, r.Width);
            Assert.AreEqual(1, r.Height);
            r.MultiplyByMatrix(Matrix4x4.Scale(new Vector3(2, 2, 2)));
            Assert.AreEqual(4, r.Width, "measured again after the corners move");
            Assert.AreEqual(2, r.Height);
            Matrix4x4 shift = Matrix4x4.TRS(new Vector3(5, -1, 3), Quaternion.identity, Vector3.one);
            Rect3D moved = Rect3D.Transformed(new Rect3D(new Rect(0, 0, 2, 1)), shift);
            Assert.AreEqual(new Vector3(7, -1, 3), moved.PtBottomRight);
            Assert.AreEqual(new Rect(5, -1, 2, 1), moved.ToRect());
        }

        [Test]
        public void AFrameDefaultsToTheWholeTextureCentred()
        {
            var frame = new SPRITE_FRAME(0);
            Assert.AreEqual(new Rect(0, 0, 1, 1), frame.texRect);
            Assert.AreEqual(new Vector2(0.5f, 0.5f), frame.placeScale);
            Assert.AreEqual(new Vector2(-1, 1), frame.placeTopLeft);
            Assert.AreEqual(new Vector2(1, -1), frame.placeBottomRight);
            var record = new SpriteFrameRecord();
            Assert.AreEqual(new Rect(0, 0, 0, 0), record.texRect, "a record starts with no UVs");
            Assert.AreEqual(new Vector2(1, -1), record.placeBottomRight);
            record.texRect = new Rect(0.25f, 0.5f, 0.125f, 0.25f);
            SPRITE_FRAME copied = new SpriteFrameRecord(record).ToStruct();
            Assert.AreEqual(record.texRect, copied.texRect);
            Assert.AreEqual(record.placeScale, copied.placeScale);
        }
    }
}
