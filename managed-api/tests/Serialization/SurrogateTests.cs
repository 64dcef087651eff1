using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using NUnit.Framework;
using VarurIzorov.Serialization;

namespace Ziruz.Testing.Serialization
{
    // Generic lists and dictionaries through the binary formatter with the engine's surrogates.
    [TestFixture]
    public class SurrogateTests
    {
        static T RoundTrip<T>(T value)
        {
            var formatter = new BinaryFormatter { SurrogateSelector = new ZiruzSurrogateSelector() };
            using (var stream = new MemoryStream())
            {
                formatter.Serialize(stream, value);
                stream.Position = 0;
                return (T)formatter.Deserialize(stream);
            }
        }

        static SerializationInfo Info(Type type) { return new SerializationInfo(type, new FormatterConverter()); }

        [Test]
        public void ListsRoundTripWithExactlyTheirItems()
        {
            var list = new List<int>(8) { 3, 1, 4 };
            SerializationInfo info = Info(list.GetType());
            ListSerializationSurrogate.Default.GetObjectData(list, info, new StreamingContext());
            Assert.AreEqual(3, info.GetInt32("_size"));
            Assert.AreEqual(3, ((int[])info.GetValue("_items", typeof(int[]))).Length, "the count, not the capacity");
            Assert.AreEqual(0, info.GetInt32("_version"));

            CollectionAssert.AreEqual(list, RoundTrip(list));
            var empty = RoundTrip(new List<string>());
            Assert.IsInstanceOf<List<string>>(empty);
            Assert.AreEqual(0, empty.Count);
            CollectionAssert.AreEqual(new[] { "a", null, "c" }, RoundTrip(new List<string> { "a", null, "c" }));
        }

        [Test]
        public void AListWhoseItemsEndBeforeItsCountIsRefused()
        {
            SerializationInfo info = Info(typeof(List<int>));
            info.AddValue("_size", 3);
            info.AddValue("_items", new[] { 1, 2 });
            info.AddValue("_version", 0);
            Assert.Throws<InvalidOperationException>(
                () => ListSerializationSurrogate.Default.SetObjectData(new List<int>(), info, new StreamingContext(),
                                                                       null));
        }

        [Test]
        public void DictionariesKeepTheirComparerAndPairs()
        {
            var dictionary =
                new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase) { { "one", 1 }, { "two", 2 } };
            var read = RoundTrip(dictionary);
            Assert.AreEqual(2, read.Count);
            Assert.AreEqual(2, read["TWO"], "the comparer came back");

            SerializationInfo info = Info(typeof(Dictionary<string, int>));
            info.AddValue("Version", 0);
            info.AddValue("Comparer", EqualityComparer<string>.Default, typeof(IEqualityComparer<string>));
            info.AddValue("HashSize", 0);
            var onlyThree = (Dictionary<string, int>)new DictionarySerializationSurrogate<string, int>().SetObjectData(
                null, info, new StreamingContext(), null);
            Assert.AreEqual(0, onlyThree.Count, "three members hold no pairs");
        }

        [Test]
        public void OnlyListsAndDictionariesHaveSurrogates()
        {
            var selector = new ZiruzSurrogateSelector();
            ISurrogateSelector chosen;
            var cases = new[] {
                new { type = typeof(List<float>), has = true },
                new { type = typeof(Dictionary<int, string>), has = true },
                new { type = typeof(Queue<int>), has = false },
                new { type = typeof(int[]), has = false },
                new { type = typeof(string), has = false },
            };
            foreach (var c in cases)
            {
                ISerializationSurrogate surrogate = selector.GetSurrogate(c.type, new StreamingContext(), out chosen);
                Assert.AreEqual(c.has, surrogate != null, c.type.Name);
                Assert.AreSame(c.has ? selector : null, chosen, c.type.Name);
            }
            Assert.IsInstanceOf<DictionarySerializationSurrogate<int, string>>(
                selector.GetSurrogate(typeof(Dictionary<int, string>), new StreamingContext(), out chosen));
            Assert.Throws<NotImplementedException>(() => selector.ChainSelector(null));
            Assert.Throws<NotImplementedException>(() => selector.GetNextSelector());
        }
    }
}
