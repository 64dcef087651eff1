using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

namespace Morvask.Net.Bench
{
    // The scene of the pump benchmark: actor 4 is another player's character, 50 to 53 monsters;
    // every operation the handlers reach only counts, so the figure is the conversation's own cost.
    public sealed class CountingScene : INetCharacters, INetActors
    {
        public int Calls;

        public uint LocalId
        {
            get {
                return 3;
            }
        }
        public bool LocalStarted
        {
            get {
                return true;
            }
        }
        public bool Exists(uint id) { return id == 3 || id == 4 || (id >= 50 && id <= 53); }
        public List<uint> ActorIds() { return new List<uint> { 3, 4, 50, 51, 52, 53 }; }
        public Vector3 GetPosition(uint id) { return Vector3.zero; }
        public void Place(uint id, Vector3 position, float heading) { Calls++; }
        public bool CreateRemoteCharacter(PlayerInfo player)
        {
            Calls++;
            return true;
        }
        public uint SpawnMonster(uint kind, uint id, Vector3 position, float heading, uint health, uint second)
        {
            Calls++;
            return id;
        }
        public bool RemoveCharacter(uint id)
        {
            Calls++;
            return true;
        }
        public void ChangeLocalId(uint oldId, uint newId) { Calls++; }
        public void SetLocalName(string name) { Calls++; }
        public void PlaceLocal(PlayerInfo player, Vector3 position, float heading, int side) { Calls++; }
        public void SetSide(uint id, int side) { Calls++; }
        public void LeaveScene() { Calls++; }

        public bool IsRemoteCharacter(uint id) { return id == 4; }
        public bool HasController(uint id) { return true; }
        public bool IsReady(uint id) { return true; }
        public bool IsGate(uint id) { return false; }
        public void MoveTo(uint id, Vector3 p) { Calls++; }
        public void SyncPosition(uint id, Vector3 p, float h) { Calls++; }
        public void SetDestination(uint id, Vector3 p) { Calls++; }
        public void PlayAction(uint id, Vector3 from, uint target, Vector3 to, float heading, int action, uint value)
        {
            Calls++;
        }
        public void Revive(uint id, uint health, uint second) { Calls++; }
        public void ChangeHealth(uint id, int delta, bool flag, uint value) { Calls++; }
        public void ChangeSecondStat(uint id, int delta, uint value) { Calls++; }
        public void ApplyHitResult(uint target, uint attacker, Vector3 p, uint skill, uint step, uint hit,
                                   MobState state)
        {
            Calls++;
        }
        public void SetBoost(uint id, bool on) { Calls++; }
        public void PlayLevelUpEffect(uint id) { Calls++; }
        public bool Activate(uint gate, uint activator)
        {
            Calls++;
            return true;
        }
        public void Close(uint gate) { Calls++; }
        public void SetOpen(uint gate) { Calls++; }
        public void ApplyItemEffect(uint id, TolvarItemDef.ItemData item, float seconds) { Calls++; }
        public bool SnapToGround(uint id)
        {
            Calls++;
            return true;
        }
        public void LieDead(uint id) { Calls++; }
        public bool AttachWeapon(uint id, TolvarItemDef.ItemData item, uint effect)
        {
            Calls++;
            return true;
        }
        public bool AttachArmor(uint id, TolvarItemDef.ItemData item)
        {
            Calls++;
            return true;
        }
        public int GroundLayers
        {
            get {
                return 1;
            }
        }
    }
}
