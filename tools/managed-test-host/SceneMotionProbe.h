#pragma once

// The passes of the shell's frame that move the scene (the crowd, particle systems, legacy
// emitters and skinned meshes), which the host's player lacks: installed, they run in every later frame.
void MoveProbeScene(bool moving);
