using NUnit.Framework;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Actors
{
    // The races' actions and the characters' own copies of them.
    [TestFixture]
    public class ActionDataManagerTests
    {
        readonly SceneMaker scene = new SceneMaker();
        ActionDataManager manager;
        ActionData combo;

        [SetUp]
        public void MakeTheActions()
        {
            manager = scene.Add<ActionDataManager>("Actions");
            var hit = new HitData { damagePercent = 120, hitInfo = new HitInfo { knockback = 2f } };
            var step =
                new ComboStep { hits = new[] { hit }, hitPower = new HitPower(1, 2), cues = new[] { new TimedCue() } };
            combo = new ActionData { kind = 0, combo = new ComboData { steps = new[] { step } }, coolDown = 3f,
                                     coolDownLeft = 2f };
            manager.raceActions = new[] {
                new RaceActions { race = eRaceID.R_Ranger, actions = new ActionData[0] },
                new RaceActions { race = eRaceID.R_Warrior, actions = new[] { combo } },
            };
        }

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

        [Test]
        public void ACopyIsDeepWhereCharactersWriteAndStartsCooled()
        {
            ActionData[] copy = manager.GetActionsCopy(eRaceID.R_Warrior);
            ActionData mine = copy[0];
            Assert.AreNotSame(combo, mine);
            Assert.AreEqual(0f, mine.coolDownLeft, "a copy starts without cool-down");
            Assert.AreEqual(3f, mine.coolDown);
            mine.combo.steps[0].hits[0].damagePercent = 999;
            mine.combo.steps[0].hitPower.flinch = 9;
            mine.combo.steps[0].speed = 2f;
            Assert.AreEqual(120, combo.combo.steps[0].hits[0].damagePercent);
            Assert.AreEqual(1, combo.combo.steps[0].hitPower.flinch);
            Assert.AreEqual(1f, combo.combo.steps[0].speed);
            Assert.AreSame(combo.combo.steps[0].cues, mine.combo.steps[0].cues, "cues are shared");
            Assert.AreSame(combo.combo.steps[0].hits[0].hitInfo, mine.combo.steps[0].hits[0].hitInfo,
                           "the hit description is shared");
        }

        [TestCase(-1)]
        [TestCase(1)]
        public void AnIndexOutsideTheRaceNamesNoAction(int index)
        {
            Assert.IsNull(manager.GetAction(eRaceID.R_Warrior, index));
            Assert.AreSame(combo, manager.GetAction(eRaceID.R_Warrior, 0));
            Assert.IsNull(manager.GetActions(eRaceID.R_Mage), "a race without actions");
            Assert.IsNull(manager.GetActionsCopy(eRaceID.R_Mage));
        }
    }
}
