using System;
using System.IO;
using System.Linq;
using qirn.Game;
using NUnit.Framework;

namespace Morvask.Tests
{
    // The catalogue and the serializer's table must agree: every identifier has its row, and every
    // class that travels has a key.
    [TestFixture]
    public class MessageCatalogueTests
    {
        readonly MessageSerializer serializer = new MessageSerializer();

        [Test]
        public void EveryIdentifierHasOneRowInOrder()
        {
            int[] ids = Enum.GetValues(typeof(MessageId)).Cast<int>().OrderBy(id => id).ToArray();
            CollectionAssert.AreEqual(ids, MessageCatalogue.Entries.Select(e => (int)e.Id).ToArray());
            foreach (int id in ids)
                Assert.AreEqual(id, (int)MessageCatalogue.Find(id).Id);
            foreach (int missing in new[] { -1, 0, 27, 39, 55, 95, 65535 })
                Assert.IsNull(MessageCatalogue.Find(missing), missing.ToString());
        }

        [Test]
        public void EveryClassThatTravelsIsAKeyedRecord()
        {
            foreach (MessageCatalogue.Entry entry in MessageCatalogue.Entries)
            {
                bool unused = entry.Connection == MessageCatalogue.Connection.None;
                Assert.AreEqual(unused, entry.Direction == MessageCatalogue.Direction.None, entry.Id.ToString());
                Assert.AreEqual(unused, entry.MessageClass == null, entry.Id.ToString());
                if (unused)
                    continue;
                Assert.IsTrue(entry.MessageClass.IsClass, entry.Id.ToString());
                Assert.GreaterOrEqual(serializer.GetKey(entry.MessageClass), 0, entry.MessageClass.FullName);
            }
        }

        [Test]
        public void RequestsAreAnsweredOnTheirOwnConnection()
        {
            foreach (MessageCatalogue.Entry request in MessageCatalogue.Entries.Where(e => e.Answer.HasValue))
            {
                MessageCatalogue.Entry answer = MessageCatalogue.Find((int)request.Answer.Value);
                Assert.AreEqual(MessageCatalogue.Direction.Out, request.Direction, request.Id.ToString());
                Assert.AreEqual(MessageCatalogue.Direction.In, answer.Direction, answer.Id.ToString());
                Assert.AreEqual(request.Connection, answer.Connection, request.Id.ToString());
            }
            Assert.AreEqual(MessageId.LoginAns, MessageCatalogue.Find(68).Answer);
            Assert.AreEqual(MessageId.RoomEnterAns, MessageCatalogue.Find(29).Answer);
            Assert.IsNull(MessageCatalogue.Find(70).Answer,
                          "the second log-in has no answer of its own; its answer comes under 69");
        }

        [Test]
        public void ReadAndDiscardedPayloadsUseARecordNothingElseCarries()
        {
            var discarded = MessageCatalogue.Entries.Where(e => e.Discarded).ToArray();
            CollectionAssert.AreEqual(new[] { MessageId.MatchEnded, MessageId.StageReset, MessageId.StageEnd },
                                      discarded.Select(e => e.Id));
            foreach (MessageCatalogue.Entry entry in discarded)
            {
                Assert.AreEqual(MessageCatalogue.Direction.In, entry.Direction);
                Assert.IsFalse(MessageCatalogue.Entries.Any(e => !e.Discarded && e.MessageClass == entry.MessageClass));
                Assert.IsNotNull(serializer.Deserialize(new MemoryStream(new byte[0]), null, entry.MessageClass),
                                 "an empty payload reads");
                Assert.IsNotNull(serializer.Deserialize(new MemoryStream(new byte[] { 0x12, 0x01, 0x41 }), null,
                                                        entry.MessageClass),
                                 "unknown fields are skipped");
                Assert.Throws<MessageSerialization.ProtoException>(
                    () => serializer.Deserialize(new MemoryStream(new byte[] { 0x08 }), null, entry.MessageClass),
                    "a payload that is no record fails before the action");
            }
        }

        [Test]
        public void ChatTravelsOnBothConnectionsAndPlayOnTheDatagramWhileBound()
        {
            Assert.AreEqual(MessageCatalogue.Connection.Game | MessageCatalogue.Connection.Account,
                            MessageCatalogue.Find(9).Connection);
            int[] datagram =
                MessageCatalogue.Entries.Where(e => e.Channel == MessageCatalogue.Channel.DatagramWhenBound)
                    .Select(e => (int)e.Id)
                    .ToArray();
            CollectionAssert.AreEqual(new[] { 1, 3, 5, 6, 8, 12 }, datagram);
            Assert.AreEqual(MessageCatalogue.Channel.Datagram, MessageCatalogue.Find(41).Channel);
        }
    }
}
