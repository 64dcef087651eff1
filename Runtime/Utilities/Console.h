#pragma once

// Printf-style text to the console (standard output), flushed after every write.
// Prints nothing when the process has no standard output.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints a multi-line text one line at a time, dropping empty lines.
void PrintLinesToConsole(const char* text);
