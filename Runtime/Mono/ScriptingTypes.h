#pragma once

typedef struct _MonoClass MonoClass;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoReflectionType MonoReflectionType;

// The runtime class a System.Type stands for; null for null.
MonoClass* MonoTypeToClass(MonoReflectionType* type);

// The class's count instance fields in declaration order, for records the engine writes field by
// field; false when it has another number of them.
bool GetInstanceFields(MonoClass* klass, MonoClassField** fields, int count);
