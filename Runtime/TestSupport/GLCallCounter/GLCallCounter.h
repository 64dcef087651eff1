#pragma once

// Counts the GL calls a program makes to the state, binding, upload and draw functions the
// device uses: the program defines those functions itself, counts each call and hands it on to
// the driver. Link GLCallCounter.cpp into a test or benchmark program to get it.

// Calls of one function since the last reset, by its GL name.
int GLCallCount(const char* name);
// Calls of every counted function since the last reset.
int GLCallTotal();
void ResetGLCallCounts();
