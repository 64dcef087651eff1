#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Pictures made from a few numbers, so a scene's textures live in its text:
//     { "generate": "checker" | "stripes" | "noise" | "disc" | "frame" | "polygon", "width": 64, "height": 64,
//       "cells": 8, "colors": [[r, g, b, a], [r, g, b, a]] (bytes), "seed": 1 (noise only),
//       "points": [[x, y], …] (polygon only) }
// checker: cells × cells squares alternating the two colours, the first at the bottom left; stripes:
// cells vertical bands alternating them along u; noise: value noise on a cells × cells lattice
// (smoothstep between lattice values hashed from the seed) blending the first colour into the
// second; disc: the first colour outside the inscribed circle rising smoothly to the second at its
// centre; frame: a border cells texels wide in the first colour around the second (a nine-slice
// panel); polygon: the second colour inside the outline through the points (3 to 64, each from 0
// to 1 across the width and up the height from the bottom left; inside by the even-odd rule) over
// the first, each texel blended by the share of its cells × cells samples inside, so that a pointed
// shape keeps smooth edges. Width and height are 1 to 4096, cells 1 to the larger size (to 16 for a
// polygon). Fills width × height RGBA bytes, rows from the bottom; false with a message naming the
// key on any fault.
bool GenerateTexture(const nlohmann::json& description, int& width, int& height, std::vector<uint8_t>& rgba,
                     std::string& error);
