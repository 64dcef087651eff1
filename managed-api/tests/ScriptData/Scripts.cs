using System;
using System.Collections.Generic;
using VarurIzorov;

// The loader sets the stored private fields; the compiler cannot see that.
#pragma warning disable 649

// The script classes whose fields the packed level stores.
namespace Ziruz.Testing.ScriptData
{
    public enum Mood : byte
    {
        Calm,
        Angry,
        Sleepy
    }
    public enum Rank
    {
        Low,
        High = 7
    }
    public enum Narrow : short
    {
        Only
    }

    [Serializable]
    public class Stats
    {
        public int strength = 1;
        public float speed;
        public string title;
        public List<int> history;
    }

    // Not marked serializable: never stored, never made by the loader.
    public class Loose
    {
        public int value;
    }

    public class BaseCarrier : MonoBehaviour
    {
        public int baseValue;
    }

    public class Carrier : BaseCarrier
    {
        public bool flag;
        public byte small;
        public int count;
        public float ratio;
        public double precise;
        public string title;
        public string missingTitle;
        public Vector2 offset;
        public Vector3 position;
        public Vector4 weights4;
        public Quaternion rotation;
        public Rect area;
        public Matrix4x4 matrix;
        public Bounds box;
        public Color tint;
        public Color32 tint32;
        public LayerMask mask;
        public Mood mood;
        public Rank rank;
        public int[] numbers;
        public bool[] switches;
        public Vector3[] points;
        public Mood[] moods;
        public List<string> names;
        public List<float> missingList;
        public Stats stats;
        public Stats[] squad;
        public List<Stats> roster;
        public Carrier partner;
        public GameObject target;
        public Transform anchor;
        public Transform wrongKind;
        public List<Transform> anchors;
        public Carrier self;
        public Loose loose;
        public AnimationCurve falloff;
        public AnimationCurve missingCurve;
        [SerializeField]
        int hidden;
        int unmarked = 5;
        [NonSerialized]
        public int notSerialized = 6;
        public readonly int frozen = 7;
        public static int shared = 8;
        public const int kConstant = 9;
        public long wide;
        public char letter;
        public Narrow narrow;
        public int awakeCount;
        public int countSeenInAwake = -1;

        public int Hidden
        {
            get {
                return hidden;
            }
        }
        public int Unmarked
        {
            get {
                return unmarked;
            }
        }

        void Awake()
        {
            ++awakeCount;
            countSeenInAwake = count;
        }
    }

    // Fields with initial values, which a stored component that leaves them out keeps.
    public class Settler : MonoBehaviour
    {
        public int lives = 3;
        public bool brave = true;
        public bool loud = true;
        public bool shy;
        public string motto = "onward";
        public Mood mood = Mood.Angry;
        public Vector3 home = new Vector3(1, 2, 3);
        public float[] weights = { 0.5f, 2 };
        public Stats stats = new Stats { speed = 2 };

        // Given in the description, over starting values the loader may keep or must replace.
        static readonly int[] s_Shared = { 1, 2, 3 };
        public static int[] Shared
        {
            get {
                return s_Shared;
            }
        }
        public string sameText = "onward";
        public string nearText = "onward";
        public string emptiedText = "onward";
        public string widenedText = "onward";
        public List<int> shrunk = new List<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        public List<int> grown = new List<int> { 1 };
        public List<bool> toggles = new List<bool> { false, false, false, false };
        public int[] sharedArray = s_Shared;
    }

    [SerializePrivateVariables]
    public class Secretive : MonoBehaviour
    {
        int secret;
        protected float guarded;
        internal string inner;

        public int Secret
        {
            get {
                return secret;
            }
        }
        public float Guarded
        {
            get {
                return guarded;
            }
        }
        public string Inner
        {
            get {
                return inner;
            }
        }
    }

    // Holds assets of the shared file through its fields, so that what it lets go can be collected.
    public class Keeper : MonoBehaviour
    {
        public VarurIzorov.Object keepsake;
        public VarurIzorov.Object spare;
    }

    // Two of a prefab that name each other.
    public class Linked : MonoBehaviour
    {
        public static int made;
        public int mark;
        public Linked other;

        public Linked() { ++made; }
    }

    public class Settings : ScriptableObject
    {
        public int level = 3;
        public List<string> names = new List<string> { "first" };
        public int enableCount;

        void OnEnable() { ++enableCount; }
    }
}
