namespace VarurIzorov
{
    // What a script is told of a remote procedure call or a state it receives: when it was sent (in
    // seconds of the network clock), by whom, and to which view.
    public partial struct NetworkMessageInfo
    {
#pragma warning disable 649 // written by the engine
        double m_TimeStamp;
        NetworkPlayer m_Sender;
        NetworkViewID m_NetworkViewID;
#pragma warning restore 649

        public double timestamp
        {
            get {
                return m_TimeStamp;
            }
        }

        public NetworkPlayer sender
        {
            get {
                return m_Sender;
            }
        }

        public NetworkView networkView
        {
            get {
                if (m_NetworkViewID == NetworkViewID.unassigned)
                {
                    Debug.LogError("No NetworkView is assigned to this NetworkMessageInfo object. Note that this is " +
                                   "expected in OnNetworkInstantiate().");
                    return NullNetworkView();
                }
                return NetworkView.Find(m_NetworkViewID);
            }
        }
    }
}
