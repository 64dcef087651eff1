#pragma once
#include "Runtime/Graphics/Image.h"
#include <cstdint>
#include <string>
#include <vector>

// PNG of an image, top row of the picture first: RGB for RGB24 and RGB565 images, RGBA for every
// other blittable format. False for an image without pixels or when libpng fails.
bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out);
// The same, written to the file at path; true when both the encoding and the write succeed.
bool EncodeImageToPNGFile(const ImageReference& image, const std::string& path);
