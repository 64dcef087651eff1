namespace VarurIzorov
{
    // One layout option: a size constraint, a stretch weight or a group's spacing.
    public sealed class GUISizeOption
    {
        internal enum Kind
        {
            FixedWidth = 0,
            FixedHeight = 1,
            MinWidth = 2,
            MaxWidth = 3,
            MinHeight = 4,
            MaxHeight = 5,
            StretchWidth = 6,
            StretchHeight = 7,
            Spacing = 13,
        }

        internal Kind kind;
        // A boxed float for the sizes, a boxed int for the stretch weights and the spacing.
        internal object value;

        internal GUISizeOption(Kind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }
}
