using System;
using System.IO;
using MessageSerialization;
using qirn.Game;
using NUnit.Framework;

namespace Morvask.Tests
{
    // Decoding allocates the objects the message holds and nothing else: no reader state, no lists
    // grown through smaller arrays, no text decoded twice.
    [TestFixture]
    public class DecodeAllocationTests
    {
        readonly MessageSerializer serializer = new MessageSerializer();
        readonly ProtoReader reader = new ProtoReader(new byte[0], 0, 0);

        long Allocated(Func<object> make)
        {
            make();
            long before = GC.GetAllocatedBytesForCurrentThread();
            GC.KeepAlive(make());
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }

        long Decoding(byte[] bytes, Type type)
        {
            int key = serializer.GetKey(type);
            return Allocated(() =>
                             {
                                 reader.Reset(bytes, 0, bytes.Length);
                                 return serializer.Deserialize(key, null, reader);
                             });
        }

        static string Room(int n) { return "Room " + (char)('A' + n % 26); }

        [TestCase(1)]
        [TestCase(5)]
        [TestCase(40)]
        public void RoomListAllocatesItsRecordsListAndTexts(int rooms)
        {
            var list = new RoomListAns { Field1 = 7 };
            for (int n = 0; n < rooms; n++)
                list.Rooms.Add(new RoomInfo { Field1 = (uint)n, Text = Room(n), Mode = RoomMode.Value2 });
            var stream = new MemoryStream();
            serializer.Serialize(stream, list);

            char[][] texts = list.Rooms.ConvertAll(room => room.Text.ToCharArray()).ToArray();
            long byHand = Allocated(() =>
                                    {
                                        var held = new RoomListAns();
                                        held.Rooms.Capacity = rooms;
                                        for (int n = 0; n < rooms; n++)
                                            held.Rooms.Add(new RoomInfo { Text = new string(texts[n]) });
                                        return held;
                                    });
            Assert.AreEqual(byHand, Decoding(stream.ToArray(), typeof(RoomListAns)));
        }

        [Test]
        public void NumberListsAllocateOneArrayEachInEitherForm()
        {
            // Field 25 packed with five numbers (one of two bytes), then field 27 as three single
            // occurrences.
            byte[] bytes = {
                0xCA, 0x01, 0x06, 1, 2, 3, 0x80, 0x01, 5, 0xD8, 0x01, 7, 0xD8, 0x01, 8, 0xD8, 0x01, 9,
            };
            long byHand = Allocated(() =>
                                    {
                                        var held = new CharacterSave();
                                        held.NewItems.Capacity = 5;
                                        held.NewSkills.Capacity = 3;
                                        return held;
                                    });
            Assert.AreEqual(byHand, Decoding(bytes, typeof(CharacterSave)));
        }

        // Elements that never arrive two in a row (another field between each pair, as a sender may
        // well write them) grow their list by doubling, not one element at a time.
        [TestCase(0x12, 0x00, TestName = "records between other fields")]
        [TestCase(0xD8, 0x01, TestName = "numbers between other fields")]
        public void AListInterleavedWithOtherFieldsGrowsInProportion(int header, int value)
        {
            const int elements = 20000;
            var stream = new MemoryStream();
            for (int n = 0; n < elements; n++)
            {
                stream.WriteByte((byte)header);
                stream.WriteByte((byte)value);
                if (header == 0xD8)
                    stream.WriteByte(1);
                stream.WriteByte(0x18);
                stream.WriteByte(1);
            }
            Type type = header == 0x12 ? typeof(RoomListAns) : typeof(CharacterSave);
            long perElement = Decoding(stream.ToArray(), type) / elements;
            // A room record and its share of a doubled list, or a number's share.
            Assert.Less(perElement, 200, "bytes allocated per element");
        }
    }
}
