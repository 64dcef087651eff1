using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Text;

// Lists what an assembly declares, one sorted line per type and member with its signature,
// modifiers and attributes, private members included: two builds of the same API give the same
// text however their sources are split. Compares the list with a reference, or writes it there.
static class ApiDump
{
    const BindingFlags kDeclared = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance |
                                   BindingFlags.Static | BindingFlags.DeclaredOnly;

    static int Main(string[] args)
    {
        if (args.Length < 2 || args.Length > 3 || (args.Length == 3 && args[2] != "--write"))
        {
            Console.Error.WriteLine("usage: ApiDump.exe <assembly.dll> <reference> [--write]");
            return 2;
        }
        Assembly assembly = Assembly.LoadFrom(args[0]);
        var lines = new List<string>();
        foreach (Type type in assembly.GetTypes().OrderBy(t => t.FullName, StringComparer.Ordinal))
            Dump(type, lines);
        if (args.Length == 3)
        {
            File.WriteAllText(args[1], string.Join("\n", lines) + "\n");
            return 0;
        }
        string[] reference = File.Exists(args[1]) ? File.ReadAllLines(args[1]) : new string[0];
        if (reference.SequenceEqual(lines))
            return 0;
        foreach (string gone in reference.Except(lines))
            Console.WriteLine("- " + gone);
        foreach (string added in lines.Except(reference))
            Console.WriteLine("+ " + added);
        Console.WriteLine("{0} differs from {1}; where the change is meant, write the reference again with --write" +
                              " (the build target VarurIzorovApiReference).",
                          args[0], args[1]);
        return 1;
    }

    static void Dump(Type type, List<string> lines)
    {
        var members = new List<string>();
        foreach (FieldInfo field in type.GetFields(kDeclared))
            members.Add(Field(field));
        foreach (PropertyInfo property in type.GetProperties(kDeclared))
            members.Add(Property(property));
        foreach (EventInfo e in type.GetEvents(kDeclared))
            members.Add("event " + Name(e.EventHandlerType) + " " + e.Name + Attributes(e.GetCustomAttributesData()));
        foreach (ConstructorInfo constructor in type.GetConstructors(kDeclared))
            members.Add(Method(constructor, "void"));
        foreach (MethodInfo method in type.GetMethods(kDeclared))
            members.Add(Method(method, Name(method.ReturnType)));
        members.Sort(StringComparer.Ordinal);
        string bases = type.BaseType == null ? "" : " : " + Name(type.BaseType);
        foreach (Type i in type.GetInterfaces().OrderBy(i => i.FullName, StringComparer.Ordinal))
            bases += ", " + Name(i);
        lines.Add("type " + type.FullName + bases + " [" + type.Attributes + "]" +
                  Attributes(type.GetCustomAttributesData()));
        lines.AddRange(members.Select(m => "    " + m));
    }

    static string Field(FieldInfo field)
    {
        string text = "field [" + field.Attributes + "] " + Name(field.FieldType) + " " + field.Name;
        if (field.IsLiteral)
            text += " = " + Literal(field.GetRawConstantValue());
        return text + Attributes(field.GetCustomAttributesData());
    }

    static string Property(PropertyInfo property)
    {
        string text = "property " + Name(property.PropertyType) + " " + property.Name;
        ParameterInfo[] index = property.GetIndexParameters();
        if (index.Length > 0)
            text += "[" + string.Join(", ", index.Select(Parameter)) + "]";
        text += " {";
        foreach (MethodInfo accessor in property.GetAccessors(true).OrderBy(a => a.Name, StringComparer.Ordinal))
            text += " " + accessor.Name;
        return text + " }" + Attributes(property.GetCustomAttributesData());
    }

    static string Method(MethodBase method, string result)
    {
        string generic = method.IsGenericMethodDefinition
                             ? "<" + string.Join(", ", method.GetGenericArguments().Select(a => a.Name)) + ">"
                             : "";
        return "method [" + method.Attributes + "] [" + method.GetMethodImplementationFlags() + "] " + result + " " +
               method.Name + generic + "(" + string.Join(", ", method.GetParameters().Select(Parameter)) + ")" +
               Attributes(method.GetCustomAttributesData());
    }

    static string Parameter(ParameterInfo parameter)
    {
        string text = "[" + parameter.Attributes + "] " + Name(parameter.ParameterType) + " " + parameter.Name;
        if ((parameter.Attributes & ParameterAttributes.HasDefault) != 0)
            text += " = " + Literal(parameter.RawDefaultValue);
        return text + Attributes(parameter.GetCustomAttributesData());
    }

    static string Attributes(IList<CustomAttributeData> attributes)
    {
        if (attributes.Count == 0)
            return "";
        var texts = attributes.Select(
            a => "[" + Name(a.Constructor.DeclaringType) + "(" +
                 string.Join(", ", a.ConstructorArguments.Select(x => Literal(x.Value))
                                       .Concat(a.NamedArguments.Select(n => n.MemberInfo.Name + "=" +
                                                                            Literal(n.TypedValue.Value)))) +
                 ")]");
        return " " + string.Join(" ", texts.OrderBy(t => t, StringComparer.Ordinal));
    }

    static string Literal(object value)
    {
        if (value == null)
            return "null";
        if (value is string)
            return "\"" + value + "\"";
        if (value is float)
            return ((float)value).ToString("R", System.Globalization.CultureInfo.InvariantCulture) + "f";
        if (value is double)
            return ((double)value).ToString("R", System.Globalization.CultureInfo.InvariantCulture) + "d";
        if (value is Type)
            return "typeof(" + Name((Type)value) + ")";
        return Convert.ToString(value, System.Globalization.CultureInfo.InvariantCulture);
    }

    static string Name(Type type)
    {
        if (type.IsByRef)
            return Name(type.GetElementType()) + "&";
        if (type.IsArray)
            return Name(type.GetElementType()) + "[" + new string(',', type.GetArrayRank() - 1) + "]";
        if (type.IsPointer)
            return Name(type.GetElementType()) + "*";
        if (type.IsGenericParameter)
            return type.Name;
        string name = type.Namespace == null ? type.Name : type.Namespace + "." + type.Name;
        if (type.IsNested)
            name = Name(type.DeclaringType) + "+" + type.Name;
        if (type.IsGenericType && !type.IsGenericTypeDefinition)
            name = name + "<" + string.Join(", ", type.GetGenericArguments().Select(Name)) + ">";
        return name;
    }
}
