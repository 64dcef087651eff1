using System.Collections.Generic;
using System.Diagnostics;
using Pathfinding;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.Monsters.Bench
{
    // The managed half of the monsters' benchmark on the actors' test stage, a wall across it and a
    // grid graph scanned from it: 100 monsters chasing the warrior in device combat against 100
    // figures going to and fro with the stage's plain movers over as long a way; and the mob manager's target and path
    // scheduling among the 100 monsters.
    public static class MonsterBench
    {
        const int Count = 100;
        static readonly List<GameObject> made = new List<GameObject>();
        static PlayerCharacterController player;
        static PathfindingEngine engine;
        static AnimationClip idle, run, swing;

        static Vector3 StartAt(int i) { return new Vector3(-9f + 2f * (i % 10), 0f, -14f + 1.2f * (i / 10)); }

        public static void LoadStage()
        {
            GameState.ResetSave();
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Bench");
            GameState.SelectCharacter(1);
            Application.LoadLevel(1);
        }

        // Nothing is drawn, so the frames measure the scripts and what they call. The warrior
        // stands beyond a wall, and cannot be hurt.
        public static void Prepare()
        {
            Camera.main.enabled = false;
            foreach (string name in new[] { "Dummy 1", "Dummy 2", "Dummy 3", "Wall", "Pillar" })
                GameObject.Find(name).SetActiveRecursively(false);
            GameObject wall = GameObject.CreatePrimitive(PrimitiveType.Cube);
            wall.name = "Bench wall";
            wall.layer = 16;
            wall.transform.position = new Vector3(0f, 1f, 0f);
            wall.transform.localScale = new Vector3(16f, 2f, 0.6f);
            Transform spawned =
                CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, new Vector3(0f, 0f, 8f),
                                                                Quaternion.identity);
            player = spawned.GetComponent<PlayerCharacterController>();
            player.gameObject.layer = ActorController.CharacterLayer;
            System.Action setUp = () =>
            {
                PathfindingEngine.instance.searchThreadSetting = 0;
                PathfindingEngine.instance.autoScan = false;
                PathfindingEngine.instance.logMode = PathfindingEngine.kLogErrorsOnly;
            };
            PathfindingEngine.engineAwaking += setUp;
            try
            {
                engine = new GameObject("Pathfinding", typeof(PathfindingEngine)).GetComponent<PathfindingEngine>();
            }
            finally
            {
                PathfindingEngine.engineAwaking -= setUp;
            }
            var graph = (GridCellGraph)engine.graphData.AddGraph(typeof(GridCellGraph));
            graph.requestedSize = new Vector2(40f, 40f);
            graph.cellSize = 0.5f;
            graph.probe.probeDiameter = 1.2f;
            graph.probe.obstacleLayers = 1 << 16;
            graph.probe.groundLayers = ActorController.GroundMask;
            engine.Scan();
            idle = Clip("Idle", 1f);
            run = Clip("Run", 1f);
            swing = Clip("Swing", 0.8f);
        }

        static AnimationClip Clip(string name, float length)
        {
            var clip = new AnimationClip();
            clip.name = name;
            clip.SetCurve("Hips", typeof(Transform), "localPosition.y",
                          new AnimationCurve(new Keyframe(0f, 1f), new Keyframe(length, 1.05f)));
            return clip;
        }

        // A box figure with its clips, on the hittable layer.
        static GameObject Figure(string name, Vector3 at)
        {
            var root = new GameObject(name);
            root.active = false;
            root.layer = 13;
            var hips = new GameObject("Hips");
            hips.transform.parent = root.transform;
            hips.transform.localPosition = new Vector3(0f, 1f, 0f);
            GameObject body = GameObject.CreatePrimitive(PrimitiveType.Cube);
            Object.Destroy(body.collider);
            body.transform.parent = hips.transform;
            body.transform.localPosition = Vector3.zero;
            var box = (BoxCollider)root.AddComponent(typeof(BoxCollider));
            box.center = new Vector3(0f, 1f, 0f);
            box.size = new Vector3(0.8f, 2f, 0.8f);
            var model = (Animation)root.AddComponent(typeof(Animation));
            foreach (AnimationClip clip in new[] { idle, run, swing })
                model.AddClip(clip, clip.name);
            root.transform.position = at;
            made.Add(root);
            return root;
        }

        public static void BuildMonsters()
        {
            MobAIManager.Instance.AddTarget(player.transform);
            for (int i = 0; i < Count; i++)
            {
                GameObject root = Figure("Monster " + i, StartAt(i));
                root.AddComponent(typeof(PathRequestComponent));
                var mob = (TolvarMobAIController)root.AddComponent(typeof(TolvarMobAIController));
                mob.motion = new ActorMotionConfig { idleClip = idle,   runClip = run,    moveSpeed = 3.5f,
                                                     runAnimSpeed = 1f, turnSpeed = 720f, acceleration = 8f };
                mob.settings.normalAttacks =
                    new[] { new MobAttack { clip = swing, recoveryTime = 0.5f,
                                            meleeHits =
                                                new[] { new MobMeleeHit { radius = 1.2f, time = 0.3f, percent = 100,
                                                                          hit = new HitInfo() } } } };
                mob.settings.sightRange = 40f;
                mob.actorId = 1000 + i;
                mob.maxHp = mob.hp = 100f;
                CharacterRegistry.Instance.Characters[mob.actorId] = root.transform;
                root.active = true;
            }
            player.invulnerable = true;
        }

        // The same figures with the stage's plain movers: each goes to and fro at a monster's speed
        // along the line from its start towards the warrior, as long as the way round the wall.
        public static void BuildWalkers()
        {
            Vector3 goal = player.transform.position;
            for (int i = 0; i < Count; i++)
            {
                Vector3 start = StartAt(i);
                float end = start.x < 0f ? -8.8f : 8.8f;
                Vector3 corner = new Vector3(end, 0f, 0f);
                float length = (corner - start).magnitude + (goal - corner).magnitude;
                Quaternion heading = Quaternion.LookRotation(goal - start);
                var path = new GameObject("Path " + i);
                path.transform.position = start + heading * Vector3.forward * (length / 2f);
                path.transform.rotation = heading;
                made.Add(path);
                GameObject root = Figure("Walker " + i, path.transform.position);
                root.transform.parent = path.transform;
                root.transform.localRotation = Quaternion.identity;
                var bouncer = (BoundedBouncer)root.AddComponent(typeof(BoundedBouncer));
                bouncer.velocity = new Vector3(0f, 0f, 3.5f);
                bouncer.bounds = new Vector3(0f, 0f, length / 2f);
                root.active = true;
                root.animation.Play(run.name);
            }
        }

        public static void Clear()
        {
            CharacterRegistry registry = CharacterRegistry.Instance;
            foreach (GameObject thing in made)
                if (thing != null)
                {
                    var actor = thing.GetComponent<ActorController>();
                    if (actor != null)
                        registry.Characters.Remove(actor.actorId);
                    Object.Destroy(thing);
                }
            made.Clear();
            MobAIManager.Instance.engagedCount = 0;
        }

        // How many monsters chase, or walkers have their path: the driver checks what it measured.
        public static int Moving()
        {
            int count = 0;
            foreach (GameObject thing in made)
            {
                if (thing == null)
                    continue;
                var mob = thing.GetComponent<TolvarMobAIController>();
                var walker = thing.GetComponent<BoundedBouncer>();
                if ((mob != null && mob.chaseTarget != null) || (walker != null && walker.enabled))
                    count++;
            }
            return count;
        }

        // Nanoseconds for this many rounds of target assignment and a path request among the monsters.
        public static long Scheduling(int rounds)
        {
            MobAIManager manager = MobAIManager.Instance;
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < rounds; i++)
            {
                manager.AssignTargets();
                manager.EnqueuePathRequest(1000 + i % Count);
            }
            long ns = (long)(clock.Elapsed.TotalMilliseconds * 1e6);
            manager.pathQueue.Clear();
            return ns;
        }
    }
}
