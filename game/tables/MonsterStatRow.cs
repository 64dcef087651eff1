// One monster kind's statistics at one level, as the monster behaviour applies them. Only the stat
// table's fillers write a row; everyone else reads the table's own object.
public class MonsterStatRow
{
    public int level;
    public int attack;
    public int hp;
    public int expReward;
    public float attackSpeedScale;
    public float moveSpeed;
    public float criticalChance;
    public float normalChance;
    public float reserve0;
    public float specialChance;
    public float recoveryScale;
    public float decisionInterval;
    public float accuracy;
    public float defence;
    public float reserve2;
    public float evadeChance;
}
