using VarurIzorov;

// One member's line of the team battle's score board; the header row holds the column captions.
public class BattleScoreRow : MonoBehaviour
{
    public SpriteText levelText;
    public SpriteText nameText;
    public SpriteText value1Text;
    public SpriteText value2Text;
    public SpriteText value3Text;
    public SpriteText value8Text;
    public SpriteText teamValueText;
}
