#pragma once
#include <string>
#include <vector>

// Registers a test program's own classes when the shared test main starts the object model,
// right after the player's classes. Declare one at namespace scope in a file of the program.
class TestClassRegistration
{
public:
    explicit TestClassRegistration(void (*registerClasses)());
};

// What the object model's start-up logged (message numbering, the dispatch table's build).
const std::vector<std::string>& ObjectModelStartupMessages();
