#pragma once

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;
class AsyncOperation;

// The managed handles of engine operations: the handle's first field is the operation, on which it
// holds one reference. Main thread.

// A new handle of the class (AsyncOperation or one of its subclasses) taking over the caller's
// reference; null, the reference released, when the engine assembly lacks the class.
MonoObject* WrapOperation(AsyncOperation* operation, MonoClass* handleClass);

// The natives of a handle. A handle the engine did not make has no operation: it reports done, and
// its finalizer has nothing to release.
void ReleaseOperationForScript(void* operation);
bool IsOperationDone(void* operation);
float GetOperationProgress(void* operation);
int GetOperationPriority(void* operation);
void SetOperationPriority(void* operation, int priority);
