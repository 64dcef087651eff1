using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Actors
{
    // A battle stage made by the test: ground on layer 10, a wall, the main camera with its follow
    // component, the warrior's actions (a two-step combo of area hits whose first clip walks the
    // hips a unit forward), the race context, and the local warrior spawned by the registry.
    public class TestStage
    {
        public const float StepLength = 0.8f;
        public readonly SceneMaker scene = new SceneMaker();
        public readonly RecordingHud hud = new RecordingHud();
        public readonly RecordingPlayerHud playerHud = new RecordingPlayerHud();
        public PlayerCharacterController player;
        public CameraFollow cameraFollow;
        public ActionDataManager actions;

        public static AnimationClip Clip(string name, float length, float hipsForward)
        {
            var clip = new AnimationClip();
            clip.name = name;
            float slope = hipsForward / length;
            clip.SetCurve("Hips", typeof(Transform), "localPosition.z",
                          new AnimationCurve(new Keyframe(0f, 0f, slope, slope),
                                             new Keyframe(length, hipsForward, slope, slope)));
            clip.SetCurve("Hips", typeof(Transform), "localPosition.y",
                          new AnimationCurve(new Keyframe(0f, 1f), new Keyframe(length, 1f)));
            return clip;
        }

        public static ComboStep Step(AnimationClip clip, float hitTime, int damagePercent)
        {
            var hit = new HitData { shape = 1, range = 1.0f, time = hitTime, endTime = hitTime + 0.2f,
                                    damagePercent = damagePercent };
            return new ComboStep { clip = clip, hits = new[] { hit }, linkTime = 0.5f, fadeOut = 0.01f, speed = 1f };
        }

        public void Build(int playMode = 0)
        {
            GameState.ResetSave();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Tester"));
            Assert.IsTrue(GameState.SelectCharacter(1));
            scene.PlayMode(playMode);
            BuildWorld();
            Transform spawned = CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Vector3.zero,
                                                                                Quaternion.identity);
            Assert.IsNotNull(spawned, "the registry spawns the warrior");
            scene.Keep(spawned.gameObject);
            spawned.gameObject.active = true;
            player = spawned.GetComponent<PlayerCharacterController>();
            scene.Run(2);
            Assert.IsTrue(player.ready, "the warrior starts up");
            cameraFollow.SetTarget(spawned);
        }

        // Everything but the local warrior; other players' warriors come from the race context.
        public void BuildWorld()
        {
            ActorScene.Hud = hud;
            PlayerScene.Hud = playerHud;
            scene.Box("Ground", new Vector3(0f, -0.5f, 0f), new Vector3(60f, 1f, 60f), 10);

            GameObject eye = scene.Make("Main Camera");
            eye.AddComponent(typeof(Camera));
            eye.tag = "MainCamera";
            cameraFollow = (CameraFollow)eye.AddComponent(typeof(CameraFollow));
            cameraFollow.shakeOffset = scene.Make("Shake offset").transform;

            actions = scene.Add<ActionDataManager>("Actions");
            AnimationClip first = Clip("Slash1", StepLength, 1f), second = Clip("Slash2", StepLength, 0f);
            var combo =
                new ComboData { steps = new[] { Step(first, 0.2f, 100), Step(second, 0.2f, 150) }, rootMotion = true };
            actions.raceActions = new[] {
                new RaceActions { race = eRaceID.R_Warrior,
                                  actions = new[] { new ActionData { kind = 0, combo = combo } } },
            };

            GameObject local = Warrior<PlayerCharacterController>(first, second);
            GameObject other = Warrior<RemoteCharacterController>(first, second);
            var races = scene.Add<TolvarRaceContext>("Races");
            races.races = new[] {
                new TolvarRaceContext.RaceEntry { race = eRaceID.R_Warrior, showcasePrefab = local.transform,
                                                  basePrefab = other.transform },
            };
            races.BuildTable();
        }

        // The warrior's figure: hips under the root, a body box, clips of idle, run and the combo.
        GameObject Warrior<T>(AnimationClip first, AnimationClip second)
            where T : ActorController
        {
            GameObject root = scene.Make("Warrior template");
            root.active = false;
            GameObject hips = scene.Make("Hips");
            hips.transform.parent = root.transform;
            hips.transform.localPosition = new Vector3(0f, 1f, 0f);
            GameObject body = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            Object.Destroy(body.collider);
            body.transform.parent = hips.transform;
            body.transform.localPosition = Vector3.zero;
            var controller = (CharacterController)root.AddComponent(typeof(CharacterController));
            controller.center = new Vector3(0f, 1f, 0f);
            controller.height = 2f;
            controller.radius = 0.4f;
            var model = (Animation)root.AddComponent(typeof(Animation));
            AnimationClip idle = Clip("Idle", 1f, 0f), run = Clip("Run", 1f, 0f);
            foreach (AnimationClip clip in new[] { idle, run, first, second })
                model.AddClip(clip, clip.name);
            var extractor = (RootMotionExtractor)root.AddComponent(typeof(RootMotionExtractor));
            extractor.clips = new[] { first, second };
            extractor.debugOutput = false;
            var warrior = (T)root.AddComponent(typeof(T));
            warrior.motion = new ActorMotionConfig { idleClip = idle, runClip = run, moveSpeed = 4f, runAnimSpeed = 1f,
                                                     turnSpeed = 720f };
            warrior.footstepTime1 = 0.2f;
            warrior.footstepTime2 = 0.7f;
            return root;
        }

        // A dummy monster standing ahead of the warrior.
        public ActorController Dummy(Vector3 position, float hp)
        {
            GameObject body = scene.Box("Dummy", position + Vector3.up, new Vector3(0.8f, 2f, 0.8f), 13);
            var dummy = (ActorController)body.AddComponent(typeof(ActorController));
            dummy.faction = 9;
            dummy.maxHp = dummy.hp = hp;
            dummy.hud = hud;
            return dummy;
        }

        public void Clear()
        {
            ActorScene.Hud = null;
            PlayerScene.Hud = null;
            PlayerCharacterController.Roll = Random.Range;
            scene.Clear();
        }
    }
}
