namespace VarurIzorov
{
    // The platform's full-screen advertisement, presented over the player's view.
    public sealed partial class ADInterstitialAd
    {
#pragma warning disable 649, 169 // written and read by the engine
        System.IntPtr m_Ptr;
#pragma warning restore 649, 169

        public ADInterstitialAd() { InitWrapper(); }

        ~ADInterstitialAd() { Destroy(); }
    }
}
