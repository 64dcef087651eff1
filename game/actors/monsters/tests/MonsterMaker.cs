using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tests.Monsters
{
    // Monsters of boxes on the actors' test stage: hips under the root with a body box, a box
    // collider on the hittable layer 13, clips of idle, run, a swing, a flinch and a death, and a
    // melee attack whose blow lands 0.3 s into its 0.8 s swing. The stat table is the built one.
    public class MonsterMaker
    {
        public const int Race = 70;
        public readonly Morvask.Tests.Actors.TestStage stage = new Morvask.Tests.Actors.TestStage();
        readonly Queue<int> rolls = new Queue<int>();
        int nextId = 500;

        public Morvask.Tests.Actors.SceneMaker scene
        {
            get {
                return stage.scene;
            }
        }

        // The stage with its warrior (or without, for tests of the monster alone).
        public void Build(bool withPlayer)
        {
            if (MonsterStatTable.Instance == null)
                Object.DontDestroyOnLoad(new GameObject("Monster stats", typeof(MonsterStatTable)));
            if (withPlayer)
                stage.Build();
            else
                stage.BuildWorld();
            MobRandom.Seed(7);
        }

        // The rolls the next decisions draw, as integers from 0 to 99; a seeded generator after them.
        public void Rolls(params int[] values)
        {
            rolls.Clear();
            foreach (int value in values)
                rolls.Enqueue(value);
            var generator = new System.Random(11);
            MobRandom.Int = (a, b) => rolls.Count > 0 ? rolls.Dequeue() : generator.Next(a, b);
        }

        public static MobAttack Swing(AnimationClip clip, float radius)
        {
            return new MobAttack {
                clip = clip,
                recoveryTime = 0.5f,
                meleeHits =
                    new[] { new MobMeleeHit { radius = radius, time = 0.3f, percent = 100, hit = new HitInfo() } },
            };
        }

        public TolvarMobAIController Monster(string name, Vector3 at)
        {
            TolvarMobAIController mob = Template(name);
            mob.actorId = nextId++;
            mob.transform.position = at;
            // As the registry's spawn does: the mob manager hears of the monster's end.
            MobAIManager manager = MobAIManager.Instance;
            mob.SetStateChangedHandlerIfNone(manager.OnActorStateChanged);
            CharacterRegistry.Instance.Characters[mob.actorId] = mob.transform;
            mob.gameObject.active = true;
            return mob;
        }

        // The monster's prefab: inactive, in no registry.
        public TolvarMobAIController Template(string name)
        {
            GameObject root = scene.Make(name);
            root.active = false;
            root.layer = 13;
            GameObject hips = scene.Make("Hips");
            hips.transform.parent = root.transform;
            hips.transform.localPosition = new Vector3(0f, 1f, 0f);
            GameObject body = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            Object.Destroy(body.collider);
            body.transform.parent = hips.transform;
            body.transform.localPosition = Vector3.zero;
            body.renderer.material.color = new Color(0.6f, 0.2f, 0.2f, 1f);
            var box = (BoxCollider)root.AddComponent(typeof(BoxCollider));
            box.center = new Vector3(0f, 1f, 0f);
            box.size = new Vector3(0.8f, 2f, 0.8f);
            var model = (Animation)root.AddComponent(typeof(Animation));
            AnimationClip idle = Clip("Idle", 1f), run = Clip("Run", 1f), swing = Clip("Swing", 0.8f);
            AnimationClip flinch = Clip("Flinch", 0.5f), death = Clip("Death", 0.6f);
            foreach (AnimationClip clip in new[] { idle, run, swing, flinch, death })
                model.AddClip(clip, clip.name);
            root.AddComponent(typeof(Pathfinding.PathRequestComponent));
            var mob = (TolvarMobAIController)root.AddComponent(typeof(TolvarMobAIController));
            mob.motion = new ActorMotionConfig {
                idleClip = idle,   runClip = run,    lightHitClip = flinch, deathClip = death,   moveSpeed = 3.5f,
                runAnimSpeed = 1f, turnSpeed = 720f, acceleration = 8f,     deathAnimSpeed = 1f,
            };
            mob.settings.normalAttacks = new[] { Swing(swing, 1.5f) };
            mob.settings.fadeOnDeath = false;
            mob.raceId = Race;
            mob.maxHp = mob.hp = 100f;
            return mob;
        }

        static AnimationClip Clip(string name, float length)
        {
            return Morvask.Tests.Actors.TestStage.Clip(name, length, 0f);
        }

        public void Clear()
        {
            MobRandom.UseEngine();
            CharacterRegistry registry = CharacterRegistry.Instance;
            if (registry != null)
            {
                registry.DestroyLocalCharacter();
                registry.RemoveAllButLocal();
            }
            // Loading the statistics of the monsters above took prototypes of their race.
            TolvarMobAIController.protoContexts.Clear();
            MobAIManager manager = Object.FindObjectOfType(typeof(MobAIManager)) as MobAIManager;
            if (manager != null)
                Object.Destroy(manager.gameObject);
            stage.Clear();
        }

        public static float Flat(Vector3 a, Vector3 b)
        {
            a.y = b.y = 0f;
            return (a - b).magnitude;
        }

        public void RunUntil(System.Func<bool> done, float seconds, string what)
        {
            for (float t = 0f; t < seconds && !done(); t += Morvask.Tests.Actors.SceneMaker.Frame)
                scene.Run(1);
            Assert.IsTrue(done(), what + " within " + seconds + " s");
        }
    }
}
