#pragma once

typedef struct _MonoObject MonoObject;
class AsyncOperation;

// The managed AsyncOperation that stands for an engine operation. It takes over the caller's
// reference, which the managed object drops when it is finalized; null, the reference dropped, when
// the engine assembly lacks the class.
MonoObject* CreateManagedAsyncOperation(AsyncOperation* operation);

// The natives of the managed AsyncOperation, given its native pointer. One that holds no operation
// (made by a script with new) raises NullReferenceException, except in the release.
void ReleaseAsyncOperationForScript(void* operation);
bool IsAsyncOperationDone(void* operation);
float GetAsyncOperationProgress(void* operation);
int GetAsyncOperationPriority(void* operation);
void SetAsyncOperationPriority(void* operation, int priority);
