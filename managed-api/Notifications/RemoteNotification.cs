namespace VarurIzorov
{
    // A push notification the application received, as its payload told it.
    public sealed partial class RemoteNotification
    {
#pragma warning disable 649, 169 // written and read by the engine
        System.IntPtr m_Ptr;
#pragma warning restore 649, 169

        // Made only by NotificationServices.
        RemoteNotification() {}

        ~RemoteNotification() { Destroy(); }
    }
}
