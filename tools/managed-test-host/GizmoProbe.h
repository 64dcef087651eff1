#pragma once
#include <mono/metadata/object.h>

// The engine's gizmo drawing, which the player takes and does not show, recorded for tests: the host
// registers these over the engine's gizmo natives that draw or set the colour and the matrix, so a
// test sees what a script drew, in order, each with the colour and matrix set before it. Reads still
// answer as the player's do (white, the identity). Main thread.
void RegisterGizmoRecorder();
// Recording starts off; turning it on or off forgets what was kept and starts from white and the
// identity.
void RecordProbeGizmos(bool on);
// What was drawn since the last take, one text a drawing: "line", "cube" or "wirecube", then the
// two points (from and to, or centre and size), the colour and the 16 matrix values, column by column.
MonoObject* TakeProbeGizmos();
