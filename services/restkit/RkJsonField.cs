using System;

// Marks a field that the JSON mapper fills from, and writes under, a dictionary key. The target
// class is the class of the nested object, or of the list's elements, that the key holds.
[AttributeUsage(AttributeTargets.Field)]
public sealed class RkJsonField : Attribute
{
    public readonly string key;
    public readonly Type targetClass;
    public readonly bool isList;

    public RkJsonField(string key) { this.key = key; }

    public RkJsonField(string key, Type targetClass) : this(key) { this.targetClass = targetClass; }

    public RkJsonField(string key, Type targetClass, bool isList) : this(key, targetClass) { this.isList = isList; }
}
