using System.Collections.Generic;

// A team battle: its status, score updates, clock and result.
namespace qirn.Game
{
    public class BattleStatus
    {
        // Remaining battle time in seconds.
        public float TimeLeft { get; set; }
        public BattleTeam FirstTeam { get; set; }
        public BattleTeam SecondTeam { get; set; }
        public uint StatusNumber { get; set; }
        public bool Field5 { get; set; }
    }

    public class BattleTeam
    {
        readonly List<BattleMemberScore> members = new List<BattleMemberScore>();

        public uint Score { get; set; }
        public List<BattleMemberScore> Members
        {
            get {
                return members;
            }
        }
    }

    public class BattleMemberScore
    {
        public uint Count1 { get; set; }
        public uint Count2 { get; set; }
        public uint Count3 { get; set; }
        public uint Field4 { get; set; }
        public uint Field5 { get; set; }
        // The current kill streak.
        public uint Streak { get; set; }
        // Killing this actor is a revenge.
        public uint RevengeId { get; set; }
        public uint Points { get; set; }
        public uint ActorId { get; set; }
    }

    public class BattleScoreNotify
    {
        readonly List<BattleMemberScore> assists = new List<BattleMemberScore>();

        public float TimeLeft { get; set; }
        public uint FirstTeamScore { get; set; }
        public uint SecondTeamScore { get; set; }
        public bool KillerInFirstTeam { get; set; }
        public BattleMemberScore Killer { get; set; }
        public BattleMemberScore Victim { get; set; }
        public List<BattleMemberScore> Assists
        {
            get {
                return assists;
            }
        }
    }

    public class BattleClockNotify
    {
        public float TimeLeft { get; set; }
    }

    public class BattleResult
    {
        readonly List<ResultEntry> entries = new List<ResultEntry>();

        public Kind134 EndKind { get; set; }
        // 0 first team won, 1 second team won, 2 draw, 3 the fourth outcome.
        public Kind135 Outcome { get; set; }
        public uint FirstTeamReward { get; set; }
        public uint SecondTeamReward { get; set; }
        public List<ResultEntry> Entries
        {
            get {
                return entries;
            }
        }
    }

    public class Kind106Record
    {
        public Kind106 Value { get; set; }
    }

    public class SingleFloat
    {
        public float Value { get; set; }
    }

    public class SingleFloat2
    {
        public float Value { get; set; }
    }
}
