// A chat line, and the report of a failed save load.
namespace qirn.Game
{
    public class ChatMessage
    {
        public uint RoomNumber { get; set; }
        public LanguageCode Language { get; set; }
        public uint CharacterKind { get; set; }
        public uint PlayerNumber { get; set; }
        public string SenderName { get; set; }
        public string Text { get; set; }
        // 1: shown as the text alone.
        public Kind125 TextOnly { get; set; }
    }

    public class SaveStateReportReq
    {
        // 1 reading the save failed, 3 its checksum did not match.
        public uint LoadResult { get; set; }
    }
}
