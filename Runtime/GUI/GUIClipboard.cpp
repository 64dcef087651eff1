/*
 * Keeps the clipboard text in a function-local static string, built on first use.
 */
#include "Runtime/GUI/GUIClipboard.h"

namespace
{
    std::string& ClipboardText()
    {
        static std::string text;
        return text;
    }
}

std::string GetClipboardText() { return ClipboardText(); }

void SetClipboardText(const std::string& text) { ClipboardText() = text; }
