using VarurIzorov;

// The engine finds components by class; a component by an interface it implements is looked up
// among the object's scripts.
public static class InterfaceLookup
{
    public static T Find<T>(Component holder)
        where T : class
    {
        if (holder == null)
            return null;
        foreach (Component script in holder.GetComponents(typeof(MonoBehaviour)))
        {
            var found = script as T;
            if (found != null)
                return found;
        }
        return null;
    }
}
