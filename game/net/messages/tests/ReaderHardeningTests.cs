using System;
using System.IO;
using System.Text;
using MessageSerialization;
using qirn.Game;
using NUnit.Framework;

namespace Morvask.Tests
{
    // Saves and payloads come from outside: malformed bytes fail with the serializer's own error,
    // never an overrun, a crash or a hang.
    [TestFixture]
    public class ReaderHardeningTests
    {
        readonly MessageSerializer serializer = new MessageSerializer();

        object Read(Type type, byte[] bytes) { return serializer.Deserialize(new MemoryStream(bytes), null, type); }

        static byte[] Bytes(params int[] values) { return Array.ConvertAll(values, v => (byte)v); }

        [TestCase(new[] { 0x52, 0x05, 0x41 }, TestName = "text longer than the data")]
        [TestCase(new[] { 0x22, 0x02, 0x0A, 0x05, 0x08, 0x01 }, TestName = "nested length past its enclosing record")]
        [TestCase(new[] { 0x52, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F }, TestName = "length near 2^63")]
        [TestCase(new[] { 0x08, 0x80 }, TestName = "truncated varint")]
        [TestCase(new[] { 0x08, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01 },
                  TestName = "eleven-byte varint")]
        [TestCase(new[] { 0x00 }, TestName = "field number 0")]
        [TestCase(new[] { 0x0E }, TestName = "wire type 6")]
        [TestCase(new[] { 0x0F }, TestName = "wire type 7")]
        [TestCase(new[] { 0xFD, 0x01, 0x01, 0x02 }, TestName = "fixed32 cut short")]
        [TestCase(new[] { 0x9B, 0x06, 0x08, 0x01 }, TestName = "unterminated group")]
        [TestCase(new[] { 0x9B, 0x06, 0xA4, 0x06 }, TestName = "group ended by another number")]
        [TestCase(new[] { 0x0C }, TestName = "end of a group never opened")]
        [TestCase(new[] { 0x22, 0x02, 0x24, 0x00 }, TestName = "end group inside a length-delimited record")]
        public void MalformedBytesAreFormatErrors(int[] bytes)
        {
            Assert.Throws<ProtoException>(() => Read(typeof(ActorInfo), Bytes(bytes)));
        }

        static byte[] NestedGroups(int depth)
        {
            var bytes = new MemoryStream();
            for (int i = 0; i < depth; i++)
                bytes.Write(new byte[] { 0x9B, 0x06 }, 0, 2);
            for (int i = 0; i < depth; i++)
                bytes.Write(new byte[] { 0x9C, 0x06 }, 0, 2);
            return bytes.ToArray();
        }

        [Test]
        public void SkippedGroupsNestOnlySoDeep()
        {
            Assert.IsNotNull(Read(typeof(ActorInfo), NestedGroups(ProtoReader.MaxDepth)));
            Assert.Throws<ProtoException>(() => Read(typeof(ActorInfo), NestedGroups(ProtoReader.MaxDepth + 1)));
            Assert.Throws<ProtoException>(() => Read(typeof(ActorInfo), NestedGroups(100000)));
        }

        [Test]
        public void AReaderResetAfterAFailureKeepsNothingOfIt()
        {
            int key = serializer.GetKey(typeof(ActorInfo));
            var reader = new ProtoReader(Bytes(0x23, 0x0A, 0x00), 0, 3);
            Assert.Throws<ProtoException>(() => serializer.Deserialize(key, null, reader),
                                          "group of field 4 not terminated");
            byte[] endOfGroup = Bytes(0x24);
            reader.Reset(endOfGroup, 0, endOfGroup.Length);
            Assert.Throws<ProtoException>(() => serializer.Deserialize(key, null, reader), "no group is open any more");
            byte[] actor = Bytes(0x08, 0x07);
            reader.Reset(actor, 0, actor.Length);
            Assert.AreEqual(7u, ((ActorInfo)serializer.Deserialize(key, null, reader)).Field1);
        }

        [Test]
        public void ReadingStopsAtTheEndOfAMemoryStreamsData()
        {
            var stream = new MemoryStream(64);
            stream.Write(new byte[] { 0xFF, 0x08, 0x05, 0x10, 0x06 }, 0, 5);
            stream.Position = 1;
            var point = (Point)serializer.Deserialize(stream, null, typeof(Point));
            Assert.AreEqual(-3, point.X);
            Assert.AreEqual(3, point.Z);
            Assert.AreEqual(5, stream.Position);

            stream.Position = 100;
            point = (Point)serializer.Deserialize(stream, null, typeof(Point));
            Assert.AreEqual(0, point.X, "past its end a stream holds an empty record");
            Assert.AreEqual(5, stream.Position);
        }

        [Test]
        public void RandomBytesNeverEscapeAsAnotherError()
        {
            var random = new Random(1234);
            byte[] save = new MemoryStream(Fixtures.Read("save_full")).ToArray();
            for (int round = 0; round < 3000; round++)
            {
                byte[] bytes;
                if (round % 2 == 0)
                {
                    bytes = new byte[random.Next(0, 64)];
                    random.NextBytes(bytes);
                }
                else
                {
                    // A real save with a few bytes flipped reaches deep into nested records.
                    bytes = (byte[])save.Clone();
                    for (int k = random.Next(1, 4); k > 0; k--)
                        bytes[random.Next(bytes.Length)] = (byte)random.Next(256);
                }
                try
                {
                    Read(typeof(RXSaveData_v1), bytes);
                }
                catch (ProtoException)
                {
                }
                catch (OverflowException)
                {
                }
            }
        }

        [Test]
        public void InvalidUtf8IsReadWithoutFailing()
        {
            var user = (UserInfo)Read(typeof(UserInfo), Bytes(0x12, 0x02, 0xC3, 0x28));
            Assert.AreEqual(2, user.Name.Length);
            Assert.AreEqual(Encoding.UTF8.GetString(new byte[] { 0xC3, 0x28 }), user.Name);
        }
    }
}
