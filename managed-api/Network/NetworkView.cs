namespace VarurIzorov
{
    // Makes its game object networked: sends its scripts' remote procedure calls and keeps the
    // observed component in step with the other peers' copies.
    public sealed partial class NetworkView : Behaviour
    {
        public void SendRPC(string name, RPCMode mode, params object[] args) { Internal_RPC(this, name, mode, args); }

        public void SendRPCToPlayer(string name, NetworkPlayer target, params object[] args)
        {
            Internal_RPC_Target(this, name, target, args);
        }

        public NetworkViewID viewID
        {
            get {
                NetworkViewID value;
                Internal_GetViewID(out value);
                return value;
            }
            set {
                Internal_SetViewID(value);
            }
        }

        public bool isMine
        {
            get {
                return viewID.isMine;
            }
        }

        public NetworkPlayer owner
        {
            get {
                return viewID.owner;
            }
        }
    }
}
