using System.Runtime.CompilerServices;

// The game's tests and benchmarks reach the steps a running game never calls alone: the key
// stream, a re-read of the settings and a fresh state as a new run would make, and the save write's
// fault points.
[assembly: InternalsVisibleTo("GameDataTests")]
[assembly: InternalsVisibleTo("GameBootTests")]
[assembly: InternalsVisibleTo("GameDataBenchManaged")]
[assembly: InternalsVisibleTo("ConversationTests")]
