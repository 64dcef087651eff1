using System.Collections.Generic;
using System.Runtime.CompilerServices;

// Object identity for the sets of containers being walked, in which meeting one again is a cycle.
sealed class RkReferenceComparer : IEqualityComparer<object>
{
    public static readonly RkReferenceComparer Instance = new RkReferenceComparer();

    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }

    public int GetHashCode(object value) { return RuntimeHelpers.GetHashCode(value); }
}
