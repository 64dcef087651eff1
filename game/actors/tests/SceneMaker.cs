using System.Collections.Generic;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Tests.Actors
{
    // What a test makes in the scene, destroyed after it; frames at 50 a second.
    public class SceneMaker
    {
        public const float Frame = 0.02f;
        readonly List<Object> made = new List<Object>();

        public T Keep<T>(T thing)
            where T : Object
        {
            made.Add(thing);
            return thing;
        }

        public GameObject Make(string name) { return Keep(new GameObject(name)); }

        public T Add<T>(string name)
            where T : Component { return (T)Make(name).AddComponent(typeof(T)); }

        // A box on a layer, as the scene's ground and obstacles are.
        public GameObject Box(string name, Vector3 centre, Vector3 size, int layer)
        {
            GameObject box = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            box.name = name;
            box.transform.position = centre;
            box.transform.localScale = size;
            box.layer = layer;
            return box;
        }

        // An actor of boxes: a body with the given number of tinted parts under it and a collider.
        public T Figure<T>(string name, int parts)
            where T : ActorController
        {
            GameObject root = Make(name);
            root.active = false;
            for (int i = 0; i < parts; i++)
            {
                GameObject part = GameObject.CreatePrimitive(PrimitiveType.Cube);
                Object.Destroy(part.collider);
                part.name = name + " part " + i;
                part.transform.parent = root.transform;
                part.transform.localPosition = new Vector3(0f, 0.5f + i * 0.2f, 0f);
                part.renderer.material.color = new Color(0.1f * i, 0.5f, 0.2f, 1f);
            }
            root.AddComponent(typeof(BoxCollider));
            var actor = (T)root.AddComponent(typeof(T));
            actor.maxHp = actor.hp = 100f;
            return actor;
        }

        public void Run(int frames) { PlayerProbe.RunFrames(frames, Frame); }

        public void Run(float seconds) { PlayerProbe.RunFrames(Mathf.CeilToInt(seconds / Frame), Frame); }

        public void Clear()
        {
            foreach (Object thing in made)
                if (thing != null)
                    Object.Destroy(thing);
            made.Clear();
            PlayerProbe.RunFrames(1, Frame);
            PlayerProbe.TakeLog();
        }

        // The game data manager in the play mode asked for.
        public GameDataManager PlayMode(int mode)
        {
            GameDataManager data = GameDataManager.Instance;
            if (data == null)
                data = Add<GameDataManager>("Game data");
            data.PlayMode = mode;
            data.PlaySuspended = false;
            return data;
        }
    }
}
