using System;
using System.Collections;
using System.Runtime.Serialization;

namespace VarurIzorov.Serialization
{
    // A generic list in the members of the list's own serialized form: its count, exactly that many
    // items, and version 0.
    public class ListSerializationSurrogate : ISerializationSurrogate
    {
        public static readonly ISerializationSurrogate Default = new ListSerializationSurrogate();

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            var list = (IList)obj;
            info.AddValue("_size", list.Count);
            info.AddValue("_items", ArrayFromGenericList(list));
            info.AddValue("_version", 0);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context,
                                    ISurrogateSelector selector)
        {
            var list = (IList)Activator.CreateInstance(obj.GetType());
            int size = info.GetInt32("_size");
            if (size == 0)
                return list;
            var items = (IEnumerable)info.GetValue("_items", typeof(IEnumerable));
            IEnumerator item = items.GetEnumerator();
            for (int i = 0; i < size; ++i)
            {
                if (!item.MoveNext())
                    throw new InvalidOperationException("The list's items end before its count.");
                list.Add(item.Current);
            }
            return list;
        }

        static Array ArrayFromGenericList(IList list)
        {
            Array items = Array.CreateInstance(list.GetType().GetGenericArguments()[0], list.Count);
            list.CopyTo(items, 0);
            return items;
        }
    }
}
