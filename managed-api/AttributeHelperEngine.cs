using System;
using System.Collections.Generic;

namespace VarurIzorov
{
    // Names up to three component types a script needs on its game object; they are added with it.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class ComponentRequirementAttribute : Attribute
    {
        public Type firstType;
        public Type secondType;
        public Type thirdType;

        public ComponentRequirementAttribute(Type requiredComponent)
        {
            firstType = requiredComponent;
        }

        public ComponentRequirementAttribute(Type requiredComponent, Type requiredComponent2)
        {
            firstType = requiredComponent;
            secondType = requiredComponent2;
        }

        public ComponentRequirementAttribute(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
        {
            firstType = requiredComponent;
            secondType = requiredComponent2;
            thirdType = requiredComponent3;
        }
    }

    [AttributeUsage(AttributeTargets.Class)]
    public sealed class RunsInEditorAttribute : Attribute
    {
    }

    // Reads the class attributes of script classes that the engine asks about.
    class AttributeHelperEngine
    {
        static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> list = null;
            for (Type t = klass; t != null && t != typeof(MonoBehaviour); t = t.BaseType)
            {
                var attributes = (ComponentRequirementAttribute[])t.GetCustomAttributes(
                    typeof(ComponentRequirementAttribute), false);
                foreach (ComponentRequirementAttribute a in attributes)
                {
                    if (list == null && attributes.Length == 1 && t.BaseType == typeof(MonoBehaviour))
                        return new[] { a.firstType, a.secondType, a.thirdType };
                    if (list == null)
                        list = new List<Type>();
                    foreach (Type required in new[] { a.firstType, a.secondType, a.thirdType })
                        if (required != null)
                            list.Add(required);
                }
            }
            return list == null ? null : list.ToArray();
        }

        static bool CheckIsEditorScript(Type klass)
        {
            for (Type t = klass; t != null && t != typeof(MonoBehaviour); t = t.BaseType)
                if (t.GetCustomAttributes(typeof(RunsInEditorAttribute), false).Length > 0)
                    return true;
            return false;
        }
    }
}
