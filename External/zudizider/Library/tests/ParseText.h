#pragma once
#include <string>

// Parses a text for a renderer and writes the outcome: the records' dump, or "rejected", then "--"
// and the messages.
std::string ParseToText(const std::string& text, int renderer = 8);
