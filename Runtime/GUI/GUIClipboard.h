#pragma once
#include <string>

// The process-wide clipboard text (UTF-8) that text fields copy to and paste from; empty at start.
std::string GetClipboardText();
void SetClipboardText(const std::string& text);
