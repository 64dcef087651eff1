/*
 * Turns a small JSON description into RGBA texels. GenerateTexture checks the whole description
 * before it sizes the buffer, then works out for each texel one weight t from 0 to 1, by a rule
 * that depends on the pattern, and blends the first colour into the second by it. The reading
 * helpers return false with the message already in error, so the caller just passes the failure
 * on. The other helpers are pure arithmetic and rely on the ranges those checks have established.
 */
#include "tools/packer/GeneratedTextures.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
    // Leaves out untouched on failure.
    bool ReadInt(const nlohmann::json& d, const char* key, int low, int high, int& out, std::string& error)
    {
        // The key must be known to exist before d[key], since indexing a const object with a
        // missing key is undefined. Comparing as 64 bits matters too: 4294967297 would narrow to 1
        // as an int and pass.
        if (!d.contains(key) || !d[key].is_number_integer() || d[key].get<int64_t>() < low ||
            d[key].get<int64_t>() > high)
        {
            error = std::string("\"") + key + "\" must be an integer from " + std::to_string(low) + " to " +
                    std::to_string(high);
            return false;
        }
        out = d[key].get<int>();
        return true;
    }

    // Fills colors as it goes, so after a false return the array may be partly written and must
    // not be used.
    bool ReadColors(const nlohmann::json& d, uint8_t colors[2][4], std::string& error)
    {
        const nlohmann::json* list = d.contains("colors") ? &d["colors"] : nullptr;
        if (list == nullptr || !list->is_array() || list->size() != 2)
        {
            error = "\"colors\" must hold two colours";
            return false;
        }
        for (int c = 0; c < 2; ++c)
        {
            const nlohmann::json& color = (*list)[c];
            if (!color.is_array() || color.size() != 4)
            {
                error = "\"colors\" must hold colours of four bytes";
                return false;
            }
            for (int k = 0; k < 4; ++k)
            {
                if (!color[k].is_number_integer() || color[k].get<int64_t>() < 0 || color[k].get<int64_t>() > 255)
                {
                    error = "\"colors\" must hold colours of four bytes";
                    return false;
                }
                colors[c][k] = uint8_t(color[k].get<int>());
            }
        }
        return true;
    }

    // A lattice value in 0..1 from the seed and the lattice point.
    float Lattice(uint32_t seed, int x, int y)
    {
        // Unsigned products wrap by definition, so the same seed and point give the same value on
        // every run. The shifts and multiplications below spread each input bit over the word, so
        // neighbouring points get unrelated values.
        uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        h ^= h >> 15;
        // 24 bits are what a float holds exactly, so both ends, 0 and 1, can be reached.
        return float(h & 0xFFFFFF) / float(0xFFFFFF);
    }

    // Keeps 0 and 1 in place and is flat at both, which hides the joints between cells; 0.25
    // becomes 0.15625.
    float Smooth(float t) { return t * t * (3 - 2 * t); }

    struct Point
    {
        float x, y;
    };

    constexpr size_t kMostPoints = 64;

    // Appends to points, so the caller hands in an empty list.
    bool ReadPoints(const nlohmann::json& d, std::vector<Point>& points, std::string& error)
    {
        // Set in advance so that each early return below carries it; cleared again on success.
        error = "\"points\" must hold 3 to " + std::to_string(kMostPoints) + " points of two numbers from 0 to 1";
        const nlohmann::json* list = d.contains("points") ? &d["points"] : nullptr;
        if (list == nullptr || !list->is_array() || list->size() < 3 || list->size() > kMostPoints)
            return false;
        for (const nlohmann::json& point : *list)
        {
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
                return false;
            const float x = point[0].get<float>(), y = point[1].get<float>();
            // Written as a negated range so that a NaN, for which every comparison is false, would
            // be refused as well.
            if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1))
                return false;
            points.push_back({ x, y });
        }
        error.clear();
        return true;
    }

    // Even-odd: a point crossing the outline an odd number of times to its right lies inside.
    bool Inside(const std::vector<Point>& points, float x, float y)
    {
        bool inside = false;
        // j trails i by one and starts at the last point, which closes the outline. The list must
        // not be empty, or size() - 1 would wrap; ReadPoints guarantees three points.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        {
            const Point &a = points[i], &b = points[j];
            // The first test counts an edge for one of its end heights only, so a vertex shared by
            // two edges is not counted twice. It also rules out level edges, which keeps the
            // division by b.y - a.y from being by zero.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        return inside;
    }

    // The share of cells × cells samples of the texel that lie inside, so that slanted edges are smooth.
    float Coverage(const std::vector<Point>& points, int x, int y, int width, int height, int cells)
    {
        // Samples sit at the centres of the sub-cells: with width 4 and cells 2, texel 1 is
        // sampled at x = 0.3125 and 0.4375. The cost is cells × cells outline walks per texel, 256
        // at the limit of 16.
        int inside = 0;
        for (int sy = 0; sy < cells; ++sy)
            for (int sx = 0; sx < cells; ++sx)
                inside += Inside(points, (float(x) + (float(sx) + 0.5F) / float(cells)) / float(width),
                                 (float(y) + (float(sy) + 0.5F) / float(cells)) / float(height))
                              ? 1
                              : 0;
        return float(inside) / float(cells * cells);
    }
}

bool GenerateTexture(const nlohmann::json& d, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error)
{
    if (!d.is_object() || !d.contains("generate") || !d["generate"].is_string())
    {
        error = "\"generate\" must name a pattern";
        return false;
    }
    // An unknown key is an error, so a misspelt one can't pass silently. "format" and "mipmaps"
    // are let through but not used here.
    for (const auto& [key, value] : d.items())
        if (key != "generate" && key != "width" && key != "height" && key != "cells" && key != "colors" &&
            key != "seed" && key != "points" && key != "format" && key != "mipmaps")
        {
            error = "unknown key '" + key + "' in \"texture\"";
            return false;
        }
    const std::string pattern = d["generate"].get<std::string>();
    if (pattern != "checker" && pattern != "stripes" && pattern != "noise" && pattern != "disc" && pattern != "frame" &&
        pattern != "polygon")
    {
        error = "\"generate\" must be \"checker\", \"stripes\", \"noise\", \"disc\", \"frame\" or \"polygon\"";
        return false;
    }
    int cells = 0, seed = 0;
    uint8_t colors[2][4];
    std::vector<Point> points;
    // The order counts: the upper bound of "cells" is taken from width and height, which must have
    // been read by then. The first fault ends the chain and leaves its message.
    if (!ReadInt(d, "width", 1, 4096, width, error) || !ReadInt(d, "height", 1, 4096, height, error) ||
        !ReadInt(d, "cells", 1, pattern == "polygon" ? 16 : std::max(width, height), cells, error) ||
        !ReadColors(d, colors, error))
        return false;
    // "seed" and "points" are required and checked just for the pattern that uses them.
    if (pattern == "noise" && !ReadInt(d, "seed", 0, 1 << 30, seed, error))
        return false;
    if (pattern == "polygon" && !ReadPoints(d, points, error))
        return false;
    rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float t;
            // The cell the texel falls in. For width 64 and 8 cells, x = 7 gives 0, x = 8 gives 1
            // and x = 63 gives 7; as x < width, the result stays below cells.
            const int cx = x * cells / width, cy = y * cells / height;
            if (pattern == "checker")
                t = float((cx + cy) & 1);
            else if (pattern == "stripes")
                t = float(cx & 1);
            else if (pattern == "frame")
                t = x >= cells && y >= cells && x < width - cells && y < height - cells ? 1.0F : 0.0F;
            else if (pattern == "polygon")
                t = Coverage(points, x, y, width, height, cells);
            else if (pattern == "disc")
            {
                // One disc a cell, the cells side by side across the width.
                const float cellWidth = float(width) / float(cells);
                // Maps the texel's centre to -1..1 across its own cell, and to -1..1 over the full
                // height. The disc is therefore round only when a cell is as wide as the texture
                // is high.
                const float dx = (float(x) + 0.5F - float(cx) * cellWidth) / cellWidth * 2 - 1,
                            dy = (float(y) + 0.5F) / float(height) * 2 - 1;
                // Beyond distance 1 the difference turns negative; the clamp makes the corners the
                // plain first colour.
                t = Smooth(std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0F, 1.0F));
            }
            else
            {
                // Position in lattice units, at the texel's centre: for width 64 and 8 cells, x =
                // 0 gives 0.0625. The whole part picks the lattice square, the fraction the place
                // within it.
                const float fx = (float(x) + 0.5F) * float(cells) / float(width);
                const float fy = (float(y) + 0.5F) * float(cells) / float(height);
                const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                const float sx = Smooth(fx - float(ix)), sy = Smooth(fy - float(iy));
                const uint32_t s = uint32_t(seed);
                // Blends along x on the square's lower and upper side, then between the two along
                // y. Neighbouring squares share their corner values, so no seam shows.
                const float bottom = Lattice(s, ix, iy) + (Lattice(s, ix + 1, iy) - Lattice(s, ix, iy)) * sx;
                const float top = Lattice(s, ix, iy + 1) + (Lattice(s, ix + 1, iy + 1) - Lattice(s, ix, iy + 1)) * sx;
                t = bottom + (top - bottom) * sy;
            }
            uint8_t* pixel = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // With t in 0..1 the result stays between the two bytes, so the cast can't wrap; 0 and
            // 200 at t = 0.5 give 100. Alpha is blended like the colours.
            for (int k = 0; k < 4; ++k)
                pixel[k] = uint8_t(std::lround(float(colors[0][k]) + (float(colors[1][k]) - float(colors[0][k])) * t));
        }
    return true;
}
