#pragma once

// Whether the current GL context's driver lists the extension as a whole, space-separated word.
// The list is fetched on the first call that finds one and kept for the process. Before a context
// exists the answer is false. Main thread.
bool QueryGLExtension(const char* name);
// Fetches the list again from the current context: a process that makes a context of another
// version (the capability probes) must not answer from the previous one's list.
void ReloadGLExtensions();

// Whether word occurs in the space-separated list as a whole word; false for a null or empty
// word, one with a space, or a null list.
bool HasWordInList(const char* list, const char* word);
