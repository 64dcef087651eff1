namespace VarurIzorov
{
    public sealed partial class RenderSettings
    {
        public RenderSettings() {}
    }

    public sealed partial class QualitySettings : Object
    {
        public QualitySettings() {}

        public static void SetQualityLevel(int index) { SetQualityLevel(index, true); }

        public static void IncreaseLevel() { IncreaseLevel(false); }

        public static void DecreaseLevel() { DecreaseLevel(false); }
    }
}
