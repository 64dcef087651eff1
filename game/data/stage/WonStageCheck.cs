using VarurIzorov;
using Object = VarurIzorov.Object;

// What a shot shows of a won stage's battle that must have ended with it: a monster still after a
// target, or a clock or an alarm of the stage still at work behind the result. Each is logged as
// an error, which fails the play.
public static class WonStageCheck
{
    const string ActingFormat = "The shot {0} shows the won stage {1} with {2} still after {3}";
    const string CountingFormat = "The shot {0} shows the won stage {1} with its {2} still at work";

    public static void Check(string shot)
    {
        if (!StageScene.Offline)
            return;
        foreach (Object found in Object.FindObjectsOfType(typeof(StageEndHandler)))
        {
            var stage = (StageEndHandler)found;
            if (stage.finished && stage.success)
                CheckStopped(shot, stage.name);
        }
    }

    static void CheckStopped(string shot, string stage)
    {
        CharacterRegistry registry = CharacterRegistry.Instance;
        if (registry != null)
            foreach (System.Collections.DictionaryEntry entry in registry.GetCharacters())
            {
                var character = entry.Value as Transform;
                var monster = character == null
                                  ? null
                                  : character.GetComponent(typeof(TolvarMobAIController)) as TolvarMobAIController;
                if (monster != null && monster.state != ActorState.Dead && monster.chaseTarget != null)
                    GameLog.LogError(string.Format(ActingFormat, shot, stage, monster.name, monster.chaseTarget.name));
            }
        // A clock counts down and an alarm looks for monsters every frame they are enabled past their
        // prerequisite; a clock run out counts no more.
        foreach (System.Type kind in new[] { typeof(CountdownTrigger), typeof(MonsterPresenceTrigger) })
            foreach (Object found in Object.FindObjectsOfType(kind))
            {
                var trigger = (StageTrigger)found;
                var clock = trigger as CountdownTrigger;
                if (trigger.enabled && trigger.PrerequisiteMet() && (clock == null || !clock.expired))
                    GameLog.LogError(string.Format(CountingFormat, shot, stage, trigger.name));
            }
    }
}
