using System.Collections.Generic;

// The actors of a starting match, the item effects already running, and a respawn.
namespace qirn.Game
{
    public class ActorSpawnListNotify
    {
        readonly List<ActorInfo> actors = new List<ActorInfo>();
        readonly List<ActiveItemEffect> effects = new List<ActiveItemEffect>();

        public uint Field1 { get; set; }
        public List<ActorInfo> Actors
        {
            get {
                return actors;
            }
        }
        public List<ActiveItemEffect> Effects
        {
            get {
                return effects;
            }
        }
    }

    // An item effect already running on an actor.
    public class ActiveItemEffect
    {
        public uint ActorId { get; set; }
        public uint ItemType { get; set; }
        // Seconds the effect has already run.
        public float Elapsed { get; set; }
    }

    public class ActorSpawnNotify
    {
        public uint ActorId { get; set; }
        public ActorInfo Actor { get; set; }
    }
}
