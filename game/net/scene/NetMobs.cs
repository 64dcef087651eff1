using VarurIzorov;

// The monster AI and its manager, as the spawn, chase and attack orders drive them.
public interface INetMobs
{
    bool HasAI(uint mobId);
    float MoveSpeed(uint mobId);
    void SetSpawnState(uint mobId, int state);
    void SetAIParams(uint mobId, float first, float second, float third);
    void InitStartValue(uint mobId, uint value);
    void SetAreas(uint mobId, int[] areas);
    void SetMoveSpeed(uint mobId, float speed);
    void SteerTowards(uint mobId, Vector3 direction);
    void SetTarget(uint mobId, uint targetId);
    uint GetTargetId(uint mobId);
    void ClearTarget(uint mobId);
    void SetAttackPosition(uint mobId, Vector3 position);
    void StartMobAttack(uint mobId, uint attack, bool flag, float delaySeconds);
    void HandleConnectionLost();
}
