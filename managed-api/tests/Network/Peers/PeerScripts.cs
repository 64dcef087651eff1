using System.Collections.Generic;
using VarurIzorov;

// The loader sets the stored fields; the compiler cannot see that.
#pragma warning disable 649

// The scripts of the network level that a server and a client player run in two processes.
namespace Ziruz.Testing.Network
{
    // Hears the network manager's messages.
    public class NetworkEvents : MonoBehaviour
    {
        public static readonly List<string> Heard = new List<string>();

        void OnServerInitialized(NetworkPlayer player) { Heard.Add("OnServerInitialized " + player); }
        void OnPlayerConnected(NetworkPlayer player) { Heard.Add("OnPlayerConnected " + player); }
        void OnConnectedToServer() { Heard.Add("OnConnectedToServer"); }
        void OnPlayerDisconnected(NetworkPlayer player) { Heard.Add("OnPlayerDisconnected " + player); }
        void OnDisconnectedFromServer(NetworkDisconnection reason) { Heard.Add("OnDisconnectedFromServer " + reason); }
        void OnFailedToConnect(NetworkConnectionError error) { Heard.Add("OnFailedToConnect " + error); }
        void OnMasterServerEvent(int code) { Heard.Add("OnMasterServerEvent " + code); }
        void OnFailedToConnectToMasterServer(int code) { Heard.Add("OnFailedToConnectToMasterServer " + code); }
    }

    // The networked boat: its transform travels by its view, its calls arrive here.
    public class Boat : MonoBehaviour
    {
        public static readonly List<Boat> Live = new List<Boat>();
        public static readonly List<string> Calls = new List<string>();
        public int instantiatedBy = -2;
        public bool instantiationNamedAView = true;

        void OnNetworkInstantiate(NetworkMessageInfo info)
        {
            instantiatedBy = int.Parse(info.sender.ToString());
            // An instantiation is addressed to no view.
            instantiationNamedAView = info.networkView != null;
            Live.Add(this);
        }

        void OnDestroy() { Live.Remove(this); }

        [RPC]
        void Hail(int number, float speed, string text, Vector3 where, Quaternion heading, bool flag, byte[] cargo,
                  NetworkViewID id, NetworkPlayer player, NetworkMessageInfo info)
        {
            Calls.Add(string.Format("Hail {0} {1} {2} {3} {4} {5} {6} {7} {8} from {9} view {10}", number, speed, text,
                                    where, heading, flag, string.Join(",", System.Array.ConvertAll(cargo, b => b.ToString())),
                                    id == networkView.viewID, player, info.sender, info.networkView == networkView));
        }

        [RPC]
        void Answer(string text, NetworkMessageInfo info) { Calls.Add("Answer " + text + " from " + info.sender); }

        // Destroys its own object at once, from inside the call.
        [RPC]
        void Sink()
        {
            Calls.Add("Sink");
            DestroyImmediate(gameObject);
        }

        [RPC]
        void Weigh(long tons) {}

        void NotCallable() {}
    }

    // State a script packs itself: a counter and a name.
    public class FlagState : MonoBehaviour
    {
        public int counter;
        public string label = "";
        public static readonly List<string> Received = new List<string>();
        // The last stream handed over, kept past its call.
        public static BitStream Kept;

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            Kept = stream;
            stream.Serialize(ref counter);
            stream.Serialize(ref label);
            if (stream.isReading)
                Received.Add(counter + " " + label);
        }
    }
}
