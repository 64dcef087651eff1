// Opened at run time by LeakCheckDynamicBlockTest: its thread-local block is dynamic, each thread's
// handed out from the heap at the thread's first use.
thread_local char t_Block[48];

extern "C" char* BlockOfThisThread() { return t_Block; }
