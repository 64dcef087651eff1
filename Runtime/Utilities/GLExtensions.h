#pragma once

// Whether the current GL context's driver lists the extension as a whole, space-separated word.
// The list is fetched on the first call that finds one and kept for the process. Before a context
// exists the answer is false. Main thread.
bool QueryGLExtension(const char* name);

// Whether word occurs in the space-separated list as a whole word; false for a null or empty
// word, one with a space, or a null list.
bool HasWordInList(const char* list, const char* word);
