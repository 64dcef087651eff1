using System.Collections.Generic;

// Log-in to the account server, and the profile of a finished run.
namespace qirn.Game
{
    public class SessionLoginReq
    {
        // The device identifier's text before the publisher services give one.
        public const string DefaultDeviceUuid = "00000000-0000-0000-0000-000000000000";

        public string DeviceId { get; set; }
        public string CharacterName { get; set; }
        public uint CharacterNumber { get; set; }
        public uint CharacterKind { get; set; }
        public bool Field5 { get; set; }
        // The publisher services' device identifier.
        public string DeviceUuid { get; set; } = DefaultDeviceUuid;
        public LanguageCode Language { get; set; }
        public uint Field8 { get; set; }
        public string ServiceText { get; set; }
        public string DeviceModel { get; set; }
        public string Platform { get; set; }
        public string ServiceText2 { get; set; }
        // The device's proof of its user key for this login, good once.
        public string Proof { get; set; }
        // The user key a device no server has bound yet is bound to by this login; absent once bound.
        public string Binding { get; set; }
    }

    public class SessionLoginAns
    {
        readonly List<string> texts = new List<string>();

        // The room number of the session's chat lines.
        public uint ServerNumber { get; set; }
        public List<string> Texts
        {
            get {
                return texts;
            }
        }
    }

    public class ProfileReq
    {
        public uint CharacterNumber { get; set; }
        public string CharacterName { get; set; }
        public uint CharacterKind { get; set; }
        // The run's score.
        public uint Value { get; set; }
        public LanguageCode Language { get; set; }
    }

    public class ProfileAns
    {
        public uint ThirdCurrencyGain { get; set; }
    }
}
