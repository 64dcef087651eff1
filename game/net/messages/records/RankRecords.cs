using System.Collections.Generic;

// Ranking pages, the values of the players on them, and the ranking summary.
namespace qirn.Game
{
    public class RankRangeReq
    {
        public uint Board { get; set; }
        // Counted from 1.
        public uint FirstRank { get; set; }
        public uint LastRank { get; set; }
        public uint CharValue { get; set; }
        public string Name { get; set; }
        public uint CharacterKind { get; set; }
        public bool Flag { get; set; }
        public LanguageCode Language { get; set; }
    }

    public class RankEntry
    {
        public uint Rank { get; set; }
        public string Name { get; set; }
        public ulong Score { get; set; }
        // Set: Score holds two numbers, the upper and the lower 32 bits.
        public bool PackedScore { get; set; }
    }

    public class RankRangeAns
    {
        readonly List<RankEntry> entries = new List<RankEntry>();

        public uint Field1 { get; set; }
        public List<RankEntry> Entries
        {
            get {
                return entries;
            }
        }
        public bool Success { get; set; }
        public bool HasOwn { get; set; }
        public RankEntry Own { get; set; }
        public uint Count { get; set; }
        public bool HasSummary { get; set; }
        public RankSummary Summary { get; set; }
        // Seconds until the ranking closes.
        public uint SecondsLeft { get; set; }
    }

    public class RankListReq
    {
        readonly List<RankQuery> queries = new List<RankQuery>();

        public List<RankQuery> Queries
        {
            get {
                return queries;
            }
        }
    }

    public class RankQuery
    {
        public uint RankKind { get; set; }
        public string Name { get; set; }
    }

    public class RankListAns
    {
        readonly List<RankEntry> entries = new List<RankEntry>();

        public List<RankEntry> Entries
        {
            get {
                return entries;
            }
        }
    }

    public class RankSummary
    {
        public uint Value1 { get; set; }
        public uint Value2 { get; set; }
        public uint Value3 { get; set; }
    }
}
