#pragma once

// Keeps the GL driver of the current context loaded until the process ends, so that what the
// leak checker finds in it is known by its module (see GLDriverLoaded.cpp).
void KeepGLDriverLoaded();
