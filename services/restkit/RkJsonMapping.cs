using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using VarurIzorov;

// Objects of script classes filled from decoded dictionaries and turned back into dictionaries, by
// their fields marked with RkJsonField. A key whose value does not fit its field is logged and the
// other keys are still mapped; values convert in the invariant culture.
public static partial class RkJson
{
    const BindingFlags kFields = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

    public static object MapFromDictionary(Type targetClass, IDictionary dictionary)
    {
        object target = Activator.CreateInstance(targetClass, true);
        foreach (FieldInfo field in targetClass.GetFields(kFields))
        {
            RkJsonField mapping = MappingOf(field);
            if (mapping == null || !dictionary.Contains(mapping.key))
                continue;
            try
            {
                MapField(target, field, mapping, dictionary[mapping.key]);
            }
            catch (Exception error)
            {
                if (!(error is InvalidCastException || error is FormatException || error is OverflowException ||
                      error is ArgumentException || error is MissingMethodException))
                    throw;
                Debug.LogError("RkJson: the key \"" + mapping.key + "\" does not fit the field " + field.Name + " of " +
                               targetClass.Name + ": " + error.Message);
            }
        }
        return target;
    }

    static void MapField(object target, FieldInfo field, RkJsonField mapping, object value)
    {
        if (value is IDictionary)
            field.SetValue(target, MapFromDictionary(mapping.targetClass, (IDictionary)value));
        else if (value is IList)
        {
            if (!mapping.isList)
                throw new InvalidCastException("the key holds a list but its field is not marked as one");
            field.SetValue(target, MapToObjectList(mapping.targetClass, (IList)value));
        }
        else
            field.SetValue(target, ConvertValue(value, field.FieldType));
    }

    static object ConvertValue(object value, Type type)
    {
        Type underlying = Nullable.GetUnderlyingType(type);
        if (value == null)
        {
            if (type.IsValueType && underlying == null)
                throw new InvalidCastException("null is no " + type.Name);
            return null;
        }
        return Convert.ChangeType(value, underlying ?? type, CultureInfo.InvariantCulture);
    }

    public static IList MapToObjectList(Type elementClass, IList list)
    {
        IList objects = (IList)Activator.CreateInstance(typeof(List<>).MakeGenericType(elementClass));
        foreach (object element in list)
            objects.Add(MapFromDictionary(elementClass, (Dictionary<string, object>)element));
        return objects;
    }

    public static Dictionary<string, object> MapToDictionary(object source)
    {
        Dictionary<string, object> dictionary = new Dictionary<string, object>();
        MapTo(source, dictionary, false);
        return dictionary;
    }

    public static Hashtable MapToHashtable(object source)
    {
        Hashtable table = new Hashtable();
        MapTo(source, table, true);
        return table;
    }

    static void MapTo(object source, IDictionary dictionary, bool untyped)
    {
        foreach (FieldInfo field in source.GetType().GetFields(kFields))
        {
            RkJsonField mapping = MappingOf(field);
            if (mapping == null)
                continue;
            object value = field.GetValue(source);
            if (value != null && mapping.isList)
            {
                IList elements = untyped ? (IList) new ArrayList() : new List<object>();
                foreach (object element in (IEnumerable)value)
                    elements.Add(MapNested(element, untyped));
                value = elements;
            }
            else if (mapping.targetClass != null)
                value = MapNested(value, untyped);
            dictionary[mapping.key] = value;
        }
    }

    static object MapNested(object value, bool untyped)
    {
        if (value == null)
            return null;
        return untyped ? (object)MapToHashtable(value) : MapToDictionary(value);
    }

    static RkJsonField MappingOf(FieldInfo field)
    {
        object[] marks = field.GetCustomAttributes(typeof(RkJsonField), false);
        return marks.Length > 0 ? (RkJsonField)marks[0] : null;
    }
}
