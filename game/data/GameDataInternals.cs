using System.Runtime.CompilerServices;

// The game's tests and benchmarks reach the steps a running game never calls alone: the key
// stream, a re-read of the settings and a fresh state as a new run would make, the save write's
// fault points, a network manager's handlers and pump without running frames, and the waiting
// indicator the screens put up.
[assembly:InternalsVisibleTo("GameDataTests")]
[assembly:InternalsVisibleTo("GameBootTests")]
[assembly:InternalsVisibleTo("GameFlowTests")]
[assembly:InternalsVisibleTo("GameDataBenchManaged")]
[assembly:InternalsVisibleTo("ConversationTests")]
[assembly:InternalsVisibleTo("GameNetBenchManaged")]
[assembly:InternalsVisibleTo("ActorTests")]
[assembly:InternalsVisibleTo("MonsterTests")]
[assembly:InternalsVisibleTo("BattleScreenTests")]
[assembly:InternalsVisibleTo("ScreenRootTests")]
