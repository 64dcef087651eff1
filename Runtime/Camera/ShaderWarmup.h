#pragma once

// Draws every pass of every loaded shader once for each keyword variant of its program, so the
// driver compiles and links them now rather than in the first frame that needs them, then logs
// "Shader warmup: <shaders> shaders <combinations> combinations <seconds>s".
void WarmupAllShaders();
