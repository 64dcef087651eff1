using System.Collections.Generic;

// Events the account server must learn about, kept in the save until it acknowledges them, and their upload.
namespace qirn.Game
{
    public class PendingRecord
    {
        public string Time { get; set; }
        public Kind120 Kind { get; set; }
        public uint CharacterNumber { get; set; }
        public uint CharacterKind { get; set; }
        public uint Level { get; set; }
        public uint Sequence { get; set; }
        public ContinueRecordInfo ContinueDetail { get; set; }
        public SkillRecordInfo SkillDetail { get; set; }
        // A delivered record's: the number of the account server's delivery the save now holds.
        public uint Delivery { get; set; }
    }

    public class ContinueRecordInfo
    {
        public uint StageNumber { get; set; }
        public uint PlayMode { get; set; }
    }

    public class SkillRecordInfo
    {
        public uint SkillId { get; set; }
        public uint SkillLevel { get; set; }
        public bool PaidWithSecondCurrency { get; set; }
    }

    public class RecordSyncReq
    {
        readonly List<PendingRecord> records = new List<PendingRecord>();

        public List<PendingRecord> Records
        {
            get {
                return records;
            }
        }
        public uint SecondCurrency { get; set; }
        public string DeviceId { get; set; }
    }

    public class RecordSyncAns
    {
        public string Field1 { get; set; }
        // The highest sequence number the server has stored.
        public uint AckedSequence { get; set; }
        public uint Field3 { get; set; }
    }
}
