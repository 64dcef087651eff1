using System.Collections.Generic;

// The monsters the server places in a multiplayer stage.
namespace qirn.Game
{
    public class MobSpawnNotify
    {
        readonly List<MobSpawnInfo> mobs = new List<MobSpawnInfo>();

        public List<MobSpawnInfo> Mobs
        {
            get {
                return mobs;
            }
        }
        public uint Field2 { get; set; }
    }

    // One monster to create; everything past the actor id only when it is not zero.
    public class MobSpawnInfo
    {
        public uint MobKind { get; set; }
        // 0: the registry gives the next free id.
        public uint ActorId { get; set; }
        public Point Position { get; set; }
        public float Heading { get; set; }
        // 2 chases the target at once, 3 attacks at once.
        public Kind108 SpawnState { get; set; }
        public uint TargetId { get; set; }
        // 0: full health and full second stat.
        public uint Health { get; set; }
        public uint SecondStat { get; set; }
        public uint AttackValue { get; set; }
        public bool Open { get; set; }
        public MobAIParams AIParams { get; set; }
        public uint StartValue { get; set; }
        public float ChaseSpeed { get; set; }
    }

    // Movement parameters of a monster's AI.
    public class MobAIParams
    {
        public float Param1 { get; set; }
        public float Param2 { get; set; }
        public float Param3 { get; set; }
    }
}
