/*
 * Places rectangles in one pass, keeping a cursor x, the current shelf's top y and its tallest
 * padded height.
 */
#include "tools/packer/ShelfPacking.h"
#include <algorithm>

bool PackShelves(std::vector<ShelfRect>& rects, int width, int padding, int& height, size_t& tooWide)
{
    int x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        ShelfRect& rect = rects[i];
        if (rect.width + padding > width)
        {
            tooWide = i;
            return false;
        }
        if (x + rect.width + padding > width)
        {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        rect.x = x + padding;
        rect.y = y + padding;
        x += rect.width + padding;
        shelf = std::max(shelf, rect.height + padding);
    }
    height = 1;
    // The last shelf is still open, so its height counts here: y 40, shelf 20 and padding 2 need
    // 62, giving 64.
    while (height < y + shelf + padding)
        height *= 2;
    return true;
}
