using System.Collections.Generic;

// Hits, their results per target, and the server steering its monsters.
namespace qirn.Game
{
    public class HitReq
    {
        readonly List<HitTarget> targets = new List<HitTarget>();

        public uint AttackerId { get; set; }
        public uint SkillId { get; set; }
        public uint StepIndex { get; set; }
        public uint HitIndex { get; set; }
        public Point AttackerPos { get; set; }
        public List<HitTarget> Targets
        {
            get {
                return targets;
            }
        }
        public bool IsLast { get; set; }
    }

    public class HitTarget
    {
        public uint TargetId { get; set; }
        public float Angle { get; set; }
        public bool Field3 { get; set; }
        public Point TargetPos { get; set; }
    }

    public class HitAns
    {
        readonly List<MobState> targets = new List<MobState>();

        public uint AttackerId { get; set; }
        public Point AttackerPos { get; set; }
        public uint SkillId { get; set; }
        public uint StepIndex { get; set; }
        public uint HitIndex { get; set; }
        public List<MobState> Targets
        {
            get {
                return targets;
            }
        }
    }

    // The result of one hit on one target.
    public class MobState
    {
        public uint TargetId { get; set; }
        public int Damage { get; set; }
        public bool DamageFlag { get; set; }
        public bool Killed { get; set; }
        public Point HitPos { get; set; }
        public Point PushPos { get; set; }
        public bool Field7 { get; set; }
        public bool Field8 { get; set; }
        public uint RemainHp { get; set; }
        // 0: no extra effect.
        public uint EffectKind { get; set; }
        public uint EffectParam1 { get; set; }
        public uint EffectParam2 { get; set; }
        public uint EffectParam3 { get; set; }
    }

    public class MobChaseNotify
    {
        public uint MobId { get; set; }
        public uint TargetId { get; set; }
        public Point MobPos { get; set; }
        public float Heading { get; set; }
        public float Speed { get; set; }
    }

    public class MobAttackNotify
    {
        public uint MobId { get; set; }
        public uint TargetId { get; set; }
        public uint AttackId { get; set; }
        public Point MobPos { get; set; }
        public float Heading { get; set; }
        public bool Field6 { get; set; }
        // Delay before the attack in milliseconds.
        public uint DelayMs { get; set; }
    }
}
