#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Whole files in and out. Every failure is reported as false with a message that names the path
// and the system's reason.

// Reads the whole file; a directory, an unreadable file or one longer than maxBytes (a device that
// never ends, say) fails.
bool ReadFileContents(const std::string& path, size_t maxBytes, std::string& contents, std::string& error);

// Gives the path exactly these bytes or leaves it as it was. A file (or a path where none is yet)
// is replaced whole: the bytes go to a temporary file beside it, are flushed to the disk, and
// only then renamed over it, so a failed write never leaves a partial file or harms a good one.
// A device, pipe or socket cannot be replaced and is written in place.
bool ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
