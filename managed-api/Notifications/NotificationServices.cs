namespace VarurIzorov
{
    // Schedules local notifications, lists the notifications received while the player ran, and
    // registers for push notifications.
    public sealed partial class NotificationServices
    {
        public static LocalNotification[] localNotifications
        {
            get {
                int count = localNotificationCount;
                LocalNotification[] notifications = new LocalNotification[count];
                for (int i = 0; i < count; ++i)
                    notifications[i] = GetLocalNotification(i);
                return notifications;
            }
        }

        public static RemoteNotification[] remoteNotifications
        {
            get {
                int count = remoteNotificationCount;
                RemoteNotification[] notifications = new RemoteNotification[count];
                for (int i = 0; i < count; ++i)
                    notifications[i] = GetRemoteNotification(i);
                return notifications;
            }
        }
    }
}
