#pragma once
#include <vector>

struct MessageIdentifier;

// Every identifier in construction order; the message handler numbers them from it.
std::vector<MessageIdentifier*>& GetMessageIdentifierList();
