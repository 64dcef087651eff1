#pragma once
#include <cstddef>
#include <vector>

// Places rectangles on shelves of a texture of a fixed width: left to right in the order given, a new
// shelf below the tallest of the last when the next does not fit, with padding texels left of and
// above each one (and below the last shelf), so neighbours never bleed into each other under linear
// filtering. Positions are in texels from the top-left corner; height is the smallest power of two
// that holds every shelf.
struct ShelfRect
{
    int width = 0, height = 0;
    int x = 0, y = 0; // out
};

// False, with tooWide the index of the first rectangle wider than width - padding, when one cannot fit.
bool PackShelves(std::vector<ShelfRect>& rects, int width, int padding, int& height, size_t& tooWide);
