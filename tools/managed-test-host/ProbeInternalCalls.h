#pragma once
#include <cstdlib>
#include <mono/metadata/object.h>
#include <string>

// The natives of the host's own probes (ProbeCalls.txt): the path from managed code to native code
// that the host's tests prove, the runtime's thread attachment, downloads moved on as a frame moves
// them, and the ends of a process that the host's tests run in a child host.

// "native:" and the text; a null text raises ArgumentNullException.
std::string EchoText(MonoObject* text);
// Raised the way engine bindings raise: pending, then a normal return, so native destructors run.
void ThrowOutOfRange(int index);

// Native threads that each attach (twice, then release once), all holding on until every one has
// tried; answers how many got a slot, and whether every one of those was left attached.
int AttachFromThreads(int threadCount, MonoBoolean& allStillAttached);

// Moves downloads and the background loader (where cached downloads read the cache) on, as a frame
// of the player loop does.
void UpdateDownloads();

// A runtime abort on a kit's own thread (as the mixer's), which the runtime's crash report does not
// survive cleanly.
void AbortOnNativeThread();
// Ends the process at once with status 0, as a test calling exit would, without the runtime's own
// shut-down (which suspends every thread and can then wait on the collector for ever).
void ExitWithStatusZero();
