#pragma once

// Printf-style text to the console (standard output), flushed after every write.
// Prints nothing when the process has no standard output.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether the console shows everything in full (the default): the engine's reports in their
// multi-line form with the script traces of every entry, and the graphics extensions. The player
// turns it off for a log a person reads, one line an entry, unless asked to be verbose.
void SetVerboseConsole(bool verbose);
bool IsVerboseConsole();

// PrintConsole only when the console is verbose: a service's debug chatter, which a person's log
// goes without.
void PrintVerboseConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A watcher of everything printed (the shell's play script waits for lines of the log). Called on the
// printing thread with the formatted text; null removes it.
typedef void (*ConsoleObserver)(const char* text);
void SetConsoleObserver(ConsoleObserver observer);

// Prints a multi-line text one line at a time, dropping empty lines.
void PrintLinesToConsole(const char* text);
