#pragma once

typedef struct _MonoClass MonoClass;
typedef struct _MonoReflectionType MonoReflectionType;

// The runtime class a System.Type stands for; null for null.
MonoClass* MonoTypeToClass(MonoReflectionType* type);
