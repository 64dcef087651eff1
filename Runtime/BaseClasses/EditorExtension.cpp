/*
 * Implements the class registration of the base that its header defines.
 */
#include "Runtime/BaseClasses/EditorExtension.h"

IMPLEMENT_CLASS(EditorExtension)
