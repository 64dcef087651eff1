using System.Collections.Generic;
using System.Diagnostics;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.Actors.Bench
{
    // The managed half of the actors' benchmark on the test stage: 50 fighters (30 dummies and 20
    // other players' warriors walking to and fro as the server's moves tell them) against 50 plain
    // objects with colliders, of which 20 move their transforms along the same paths; and one hit
    // query among 50 actors against the overlap query alone.
    public static class ActorBench
    {
        const int Dummies = 30;
        const int Walkers = 20;
        static readonly List<GameObject> made = new List<GameObject>();
        static readonly List<RemoteCharacterController> remotes = new List<RemoteCharacterController>();
        static PlayerCharacterController player;
        static HitData area;
        static GameObject dummyTemplate;

        static Vector3 PointA(int i) { return new Vector3(-8f + 0.8f * i, 0f, -6f); }
        static Vector3 PointB(int i) { return new Vector3(-8f + 0.8f * i, 0f, 8f); }
        static Vector3 DummyAt(int i) { return new Vector3(-6f + 2f * (i % 6), 1f, -3f + 2f * (i / 6)); }

        public static void LoadStage()
        {
            GameState.ResetSave();
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Bench");
            GameState.SelectCharacter(1);
            Application.LoadLevel(1);
        }

        // Both sides draw nothing and play no sound, so the frames measure the scripts and what they
        // call.
        public static void Prepare()
        {
            Camera.main.enabled = false;
            SoundObjectManager.Instance.soundEffectsOff = true;
            dummyTemplate = GameObject.Find("Dummy 1");
            foreach (string name in new[] { "Dummy 1", "Dummy 2", "Dummy 3", "Wall", "Pillar", "UI Camera",
                                            "UI Manager", "Skill Buttons" })
                GameObject.Find(name).SetActiveRecursively(false);
        }

        public static void BuildFighters()
        {
            GameObject dummy = dummyTemplate;
            for (int i = 0; i < Dummies; i++)
            {
                var copy = (GameObject)Object.Instantiate(dummy, DummyAt(i), Quaternion.identity);
                copy.SetActiveRecursively(true);
                made.Add(copy);
            }
            Transform prefab = TolvarRaceContext.Instance.GetRaceEntry(eRaceID.R_Warrior).basePrefab;
            for (int i = 0; i < Walkers; i++)
            {
                var copy = (Transform)Object.Instantiate(prefab, PointA(i), Quaternion.identity);
                var remote = copy.GetComponent<RemoteCharacterController>();
                remote.raceId = 1;
                remote.actorId = 100 + i;
                remote.level = 1;
                made.Add(copy.gameObject);
                remotes.Add(remote);
            }
        }

        // The same figures with their scripts off, their run clip playing where the warriors walk:
        // the engine's share of the fighters' frame, which is no script time.
        public static void BuildFiguresOnly()
        {
            BuildFighters();
            for (int i = 0; i < remotes.Count; i++)
            {
                remotes[i].enabled = false;
                remotes[i].animation.Play(remotes[i].motion.runClip.name);
            }
            remotes.Clear();
        }

        // The server's move orders: each warrior that arrived is sent to the other end.
        public static void ReplayMoves()
        {
            for (int i = 0; i < remotes.Count; i++)
            {
                RemoteCharacterController remote = remotes[i];
                if (remote.state != ActorState.Idle)
                    continue;
                Vector3 p = remote.transform.position;
                remote.MoveTo((p - PointA(i)).sqrMagnitude < (p - PointB(i)).sqrMagnitude ? PointB(i) : PointA(i));
            }
        }

        public static void BuildMovers()
        {
            for (int i = 0; i < Dummies; i++)
            {
                GameObject box = GameObject.CreatePrimitive(PrimitiveType.Cube);
                box.transform.position = DummyAt(i);
                made.Add(box);
            }
            for (int i = 0; i < Walkers; i++)
            {
                // To and fro between the two ends, about the path's middle, at the warriors' speed;
                // each keeps its collider, as a warrior moves its character controller's.
                var path = new GameObject("Path " + i);
                path.transform.position = (PointA(i) + PointB(i)) / 2f;
                GameObject walker = GameObject.CreatePrimitive(PrimitiveType.Cube);
                walker.transform.parent = path.transform;
                var bouncer = (BoundedBouncer)walker.AddComponent(typeof(BoundedBouncer));
                bouncer.velocity = new Vector3(0f, 0f, 4f);
                bouncer.bounds = new Vector3(0f, 0f, (PointB(i) - PointA(i)).magnitude / 2f);
                made.Add(path);
            }
        }

        public static void Clear()
        {
            foreach (GameObject thing in made)
                if (thing != null)
                    Object.Destroy(thing);
            made.Clear();
            remotes.Clear();
            if (player != null)
                CharacterRegistry.Instance.DestroyLocalCharacter();
            player = null;
        }

        // The warrior among 50 dummies within its area hit's reach.
        public static void BuildHitQuery()
        {
            GameObject dummy = dummyTemplate;
            for (int i = 0; i < 50; i++)
            {
                float angle = i * Mathf.PI * 2f / 50f;
                var copy =
                    (GameObject)Object.Instantiate(dummy,
                                                   new Vector3(Mathf.Cos(angle) * 2f, 1f, 2f + Mathf.Sin(angle) * 2f),
                                                   Quaternion.identity);
                copy.SetActiveRecursively(true);
                made.Add(copy);
            }
            Transform spawned = CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Vector3.zero,
                                                                                Quaternion.identity);
            player = spawned.GetComponent<PlayerCharacterController>();
            area = new HitData { shape = 1, range = 3f, boxOffset = new Vector3(0f, 0f, 2f) };
        }

        public static long Probe(int which)
        {
            Transform t = dummyTemplate.transform;
            var remote = remotes.Count > 0 ? remotes[0] : null;
            var clock = Stopwatch.StartNew();
            Vector3 sum = Vector3.zero;
            RaycastHit hit;
            for (int i = 0; i < 10000; i++)
            {
                if (which == 0)
                    sum += t.position;
                else if (which == 1)
                    sum += remote.transform.position;
                else if (which == 2)
                {
                    if (remote.animation == null)
                        sum.x++;
                }
                else if (which == 3)
                {
                    Physics.Raycast(t.position + Vector3.up * 3f, Vector3.down, out hit, 5f,
                                    ActorController.GroundMask);
                }
                else if (which == 4)
                {
                    if (remote.motion.idleClip.name == null)
                        sum.x++;
                }
                else if (which == 5)
                {
                    var a = remote.animation[remote.motion.idleClip.name];
                    if (a == null)
                        sum.x++;
                }
                else if (which == 6)
                {
                    remote.SendMessage("NoSuchMethod", SendMessageOptions.DontRequireReceiver);
                }
            }
            return Elapsed(clock) / 10000;
        }

        static long Elapsed(Stopwatch clock) { return (long)(clock.Elapsed.TotalMilliseconds * 1e6); }

        public static long HitQuery(int count)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
                player.QueryHitTargets(area);
            if (player.hitCandidates.Count < 50)
                throw new System.Exception("the query found " + player.hitCandidates.Count + " of 50 dummies");
            return Elapsed(clock);
        }

        public static long OverlapSphere(int count)
        {
            Vector3 centre = player.transform.position + player.transform.rotation * area.boxOffset + Vector3.up;
            float radius = player.characterController.radius + area.range;
            var clock = Stopwatch.StartNew();
            int found = 0;
            for (int i = 0; i < count; i++)
                found = Physics.OverlapSphere(centre, radius, ActorController.HittableLayersMask).Length;
            if (found < 50)
                throw new System.Exception("the overlap found " + found + " of 50 dummies");
            return Elapsed(clock);
        }
    }
}
