#pragma once

typedef struct _MonoImage MonoImage;

// One script runtime per benchmark process: the object model, the engine assembly and the bench
// scripts bound as the player binds them, the simulated clock, and the time, delayed-call and script
// managers. Gives the bench scripts' image.
MonoImage* StartBenchRuntime();
// Moves the simulated clock on.
void AdvanceBenchClock(double seconds);
