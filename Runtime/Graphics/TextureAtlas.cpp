#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace
{
    struct Placement
    {
        Texture2D* texture;
        int x, y;
    };

    // Shelves, tallest textures first: each row is as tall as its first texture. Answers the height
    // the rows take in an atlas of that width, -1 when a texture is wider than it.
    int64_t Shelve(std::vector<Placement>& placements, int width, int spacing)
    {
        int64_t x = 0, y = 0, shelf = 0;
        for (Placement& p : placements)
        {
            const int w = p.texture->GetDataWidth(), h = p.texture->GetDataHeight();
            if (w > width)
                return -1;
            if (x > 0 && x + w > width)
            {
                x = 0;
                y += shelf + spacing;
                shelf = 0;
            }
            p.x = int(x);
            p.y = int(std::min<int64_t>(y, INT32_MAX));
            x += w + spacing;
            shelf = std::max<int64_t>(shelf, h);
        }
        return y + shelf;
    }

    // The power-of-two size of least area (the squarer of equals) that holds the placements, which
    // are left placed for it.
    bool ChooseSize(std::vector<Placement>& placements, int maximumSize, int spacing, int& width, int& height)
    {
        int64_t bestArea = -1, bestSide = 0;
        for (int64_t w = 1; w <= maximumSize; w *= 2)
        {
            const int64_t used = Shelve(placements, int(w), spacing);
            int64_t h = 1;
            while (h < used)
                h *= 2;
            const int64_t side = std::max(w, h);
            if (used < 0 || h > maximumSize ||
                (bestArea >= 0 && (w * h > bestArea || (w * h == bestArea && side >= bestSide))))
                continue;
            bestArea = w * h;
            bestSide = side;
            width = int(w);
            height = int(h);
        }
        return bestArea >= 0 && Shelve(placements, width, spacing) >= 0;
    }
}

bool PackTextureAtlasSimple(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rects,
                            int spacing, bool upload, bool makeNoLongerReadable)
{
    std::vector<Placement> placements;
    for (int i = 0; i < count; ++i)
        if (textures[i] != nullptr && textures[i] != &atlas &&
            std::none_of(placements.begin(), placements.end(),
                         [&](const Placement& p) { return p.texture == textures[i]; }))
            placements.push_back({ textures[i], 0, 0 });
    std::stable_sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        return a.texture->GetDataHeight() > b.texture->GetDataHeight();
    });
    int width, height;
    maximumSize = std::min(maximumSize, int(gGraphicsCaps.maxTextureSize));
    if (!ChooseSize(placements, maximumSize, std::max(spacing, 0), width, height) ||
        !atlas.InitTexture(width, height, kTexFormatARGB32, atlas.HasMipMap() ? Texture2D::kMipmapMask : 0, 1))
        return false;
    ImageReference level;
    atlas.GetImageReference(level, 0, 0);
    std::memset(level.GetImageData(), 0, size_t(level.GetRowBytes()) * height);
    for (const Placement& p : placements)
    {
        ImageReference cell = level.ClipImage(p.x, p.y, p.texture->GetDataWidth(), p.texture->GetDataHeight());
        p.texture->ExtractImage(cell, 0);
    }
    for (int i = 0; i < count; ++i)
    {
        auto p = std::find_if(placements.begin(), placements.end(),
                              [&](const Placement& placed) { return placed.texture == textures[i]; });
        rects[i] = p == placements.end()
                       ? Rectf()
                       : Rectf(float(p->x) / width, float(p->y) / height, float(p->texture->GetDataWidth()) / width,
                               float(p->texture->GetDataHeight()) / height);
    }
    if (upload)
    {
        if (makeNoLongerReadable)
        {
            atlas.SetIsReadable(false);
            atlas.SetIsUnreloadable(true);
        }
        atlas.UpdateImageData();
    }
    return true;
}
