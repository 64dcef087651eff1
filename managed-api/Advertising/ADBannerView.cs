namespace VarurIzorov
{
    // The platform's advertising banner, shown over the player's view once an advertisement loads.
    public sealed partial class ADBannerView
    {
#pragma warning disable 649, 169 // written and read by the engine
        System.IntPtr m_Ptr;
#pragma warning restore 649, 169

        public ADBannerView() { InitWrapper(); }

        ~ADBannerView() { Destroy(); }
    }
}
