#pragma once
#include <string>

// Scans a whole text and writes its tokens as words ("ZTest CMPFUNC:4 IDENT:On"), each followed by
// "@line" when `withLines` is set, ending with "EOF" (or "END:<code>" for a negative character code).
// Scanner messages go to `messages` as "line: text" lines when given.
std::string ScanToText(const std::string& text, bool withLines = false, std::string* messages = nullptr);
