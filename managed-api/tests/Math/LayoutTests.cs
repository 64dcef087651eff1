using System;
using System.Runtime.InteropServices;
using NUnit.Framework;

namespace VarurIzorov.Tests
{
    // The internal calls read the value types as the engine's structs: same sizes, same field order.
    [TestFixture]
    public class LayoutTests
    {
        [TestCase(typeof(Vector2), 8)]
        [TestCase(typeof(Vector3), 12)]
        [TestCase(typeof(Vector4), 16)]
        [TestCase(typeof(Quaternion), 16)]
        [TestCase(typeof(Color), 16)]
        [TestCase(typeof(Color32), 4)]
        [TestCase(typeof(Rect), 16)]
        [TestCase(typeof(Matrix4x4), 64)]
        [TestCase(typeof(Bounds), 24)]
        [TestCase(typeof(Ray), 24)]
        [TestCase(typeof(Plane), 16)]
        public void Size(Type type, int bytes) { Assert.AreEqual(bytes, Marshal.SizeOf(type)); }

        [TestCase(typeof(Quaternion), "w", 12)]
        [TestCase(typeof(Color), "a", 12)]
        [TestCase(typeof(Color32), "b", 2)]
        [TestCase(typeof(Matrix4x4), "m10", 4)]
        [TestCase(typeof(Matrix4x4), "m01", 16)]
        [TestCase(typeof(Matrix4x4), "m12", 36)]
        [TestCase(typeof(Matrix4x4), "m33", 60)]
        [TestCase(typeof(Bounds), "boxExtents", 12)]
        [TestCase(typeof(Ray), "rayDirection", 12)]
        [TestCase(typeof(Plane), "planeDistance", 12)]
        [TestCase(typeof(Rect), "m_Height", 12)]
        public void FieldOffset(Type type, string field, int offset)
        {
            Assert.AreEqual(offset, (int)Marshal.OffsetOf(type, field));
        }
    }
}
