using System;
using System.Collections.Generic;

namespace VarurIzorov
{
    // Reads the class attributes of script classes that the engine asks about.
    class AttributeHelperEngine
    {
        static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> list = null;
            for (Type t = klass; t != null && t != typeof(MonoBehaviour); t = t.BaseType)
            {
                var attributes = (RequireComponent[])t.GetCustomAttributes(typeof(RequireComponent), false);
                foreach (RequireComponent a in attributes)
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
                if (t.GetCustomAttributes(typeof(ExecuteInEditMode), false).Length > 0)
                    return true;
            return false;
        }
    }
}
