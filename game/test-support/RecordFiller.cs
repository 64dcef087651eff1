using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using System.Text;
using qirn.Game;

namespace Morvask.Tests
{
    // Fills any record by the rule of make_fixtures.py's fill(): every value follows from the path of
    // its field, so the client's record and Google's hold the same values without a table of them.
    public static class RecordFiller
    {
        const int Depth = 3;

        // Every record class of MessageCS.dll.
        public static IEnumerable<Type> Records
        {
            get {
                return typeof(Point)
                    .Assembly.GetTypes()
                    .Where(t => t.IsClass && (t.IsPublic || t.IsNestedPublic) &&
                                (t.Namespace == "qirn.Game" || t.Namespace == "qirn.Shop"))
                    .OrderBy(t => t.Name);
            }
        }

        public static object Fill(Type type) { return Fill(type, type.Name, 0); }

        static object Fill(Type type, string path, int depth)
        {
            object record = Activator.CreateInstance(type);
            foreach (PropertyInfo property in type.GetProperties())
            {
                string at = path + "." + property.Name;
                Type t = property.PropertyType;
                if (t.IsGenericType && t.GetGenericTypeDefinition() == typeof(List<>))
                {
                    Type element = t.GetGenericArguments()[0];
                    var list = (IList)property.GetValue(record, null);
                    if (!IsRecord(element))
                    {
                        for (int i = 0; i < 3; i++)
                            list.Add(Scalar(element, at + "[" + i + "]", i));
                    }
                    else if (depth < Depth)
                    {
                        for (int i = 0; i < 2; i++)
                            list.Add(Fill(element, at + "[" + i + "]", depth + 1));
                    }
                }
                else if (!IsRecord(t))
                {
                    property.SetValue(record, Scalar(t, at, -1), null);
                }
                else if (depth < Depth)
                {
                    property.SetValue(record, Fill(t, at, depth + 1), null);
                }
            }
            return record;
        }

        static bool IsRecord(Type t) { return t.IsClass && t != typeof(string); }

        static object Scalar(Type t, string path, int index)
        {
            uint h = Fnv(path);
            if (t == typeof(uint))
                return (h >> (int)(h % 29)) | 1;
            if (t == typeof(int))
                return (int)(h % 200001) - 100000;
            if (t == typeof(ulong))
                return ((ulong)h << (int)(h % 33)) | 1;
            if (t == typeof(bool))
                return index < 0 || index % 2 == 0;
            if (t == typeof(float))
                return (float)(((int)(h % 20001) - 10000) / 8.0);
            if (t == typeof(string))
                return path.Substring(path.LastIndexOf('.') + 1).Split('[')[0] + " " + h % 1000 + " \u00e9\u4e16";
            if (t.IsEnum)
                return Enum.ToObject(t, Enum.GetValues(t).Cast<int>().Max());
            throw new ArgumentException("no fill rule for " + t);
        }

        static uint Fnv(string text)
        {
            uint h = 0x811C9DC5;
            foreach (byte b in Encoding.UTF8.GetBytes(text))
                h = (h ^ b) * 0x01000193;
            return h;
        }
    }
}
