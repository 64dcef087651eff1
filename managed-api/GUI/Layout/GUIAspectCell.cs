namespace VarurIzorov
{
    // A cell whose height follows its placed width.
    public class GUIAspectCell : GUILayoutCell
    {
        public float aspect; // width / height

        public GUIAspectCell(float aspect, GUISizeOption[] options) : base(0, 0, 0, 0, GUIStyle.none)
        {
            this.aspect = aspect;
            ApplySizeOptions(options);
        }

        public override void MeasureHeight() { minHeight = maxHeight = rect.width / aspect; }
    }
}
