/*
 * Packs a list of textures into one atlas and reports where each one landed. PackTextures folds
 * duplicates into slots and hands them to PackSlots, which picks a copy mode and then tries sizes,
 * each with a fresh PackTree, until every slot has a leaf or it gives up. The atlas is initialised
 * only after a trial succeeds, and FillTexels or FillBlocks then reads the cell positions from
 * that trial's tree. Slots stay in list order, with the sorting done on separate indices, so that
 * rectangles can be matched back to the list entries at the end.
 */
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    const char kTextureAtlasFile[] = "Runtime/Graphics/TextureAtlas.cpp";
    constexpr int kMaxReductionRounds = 99;

    // The pack tree in one array: a node with children is inner, a leaf is free or used. Children
    // are indices, so growing the array never leaves a dangling link.
    struct PackNode
    {
        // Texels of the atlas at mip level 0, whole numbers held as floats. A used leaf's size
        // includes the padding.
        float x, y, width, height;
        int left = -1, right = -1;
        bool used = false;
    };

    class PackTree
    {
    public:
        // Node 0 is the root and covers the whole atlas; a search for a place starts there.
        explicit PackTree(float width, float height) { m_Nodes.push_back({ 0.0F, 0.0F, width, height }); }
        const PackNode& operator[](int node) const { return m_Nodes[size_t(node)]; }

        // The leaf taken for a width x height texture with padding p, or -1. With align every leaf
        // origin stays a multiple of 4, which block copies rely on.
        int Insert(int node, float width, float height, float padding, bool align)
        {
            // An inner node holds no texture itself. Its first part is searched before its second,
            // and the first leaf that fits is taken.
            if (m_Nodes[size_t(node)].left >= 0)
            {
                const int left = Insert(m_Nodes[size_t(node)].left, width, height, padding, align);
                return left >= 0 ? left : Insert(m_Nodes[size_t(node)].right, width, height, padding, align);
            }
            // Taken by value, because push_back below may move the array and would leave a
            // reference dangling.
            const PackNode leaf = m_Nodes[size_t(node)];
            // Padding is needed on top of the size even at the atlas edge: a leaf 256 wide with
            // padding 2 takes at most 254 texels. A remainder that rounding has left with no width
            // or height is turned down here too.
            if (leaf.used || leaf.width - padding < width || leaf.height - padding < height)
                return -1;
            const float dw = leaf.width - width, dh = leaf.height - height;
            // Slack this small stays in the leaf. A split leaves padding as the only slack along
            // its axis, so the test holds after at most two splits, which ends the recursion.
            if ((dw <= 2.0F * padding && dh <= 2.0F * padding) || (align && dw < 4.0F && dh < 4.0F))
            {
                m_Nodes[size_t(node)].used = true;
                return node;
            }
            auto rounded = [align](float extent) {
                const int r = int(extent);
                return float(align ? (r + 3) & ~3 : r);
            };
            PackNode first, second;
            // The cut goes across the axis with more slack. A 64 x 32 texture without padding in a
            // free 256 x 256 leaf has slack 192 and 224, so a 256 x 32 strip is cut first and a 64
            // x 32 leaf from that; 192 x 32 and 256 x 224 stay free.
            if (dw > dh)
            {
                // Only the start of the second part is rounded. With align, width 64 and padding 2
                // make the first part 66 wide and start the second at 68; the 2 texels between
                // belong to neither.
                const float r = rounded(width + padding);
                first = { leaf.x, leaf.y, width + padding, leaf.height };
                second = { leaf.x + r, leaf.y, leaf.width - r, leaf.height };
            }
            else
            {
                const float r = rounded(height + padding);
                first = { leaf.x, leaf.y, leaf.width, height + padding };
                second = { leaf.x, leaf.y + r, leaf.width, leaf.height - r };
            }
            // Setting left is what makes this node an inner one. The index is read before
            // push_back, so it names the element about to be added.
            m_Nodes[size_t(node)].left = int(m_Nodes.size());
            m_Nodes.push_back(first);
            m_Nodes[size_t(node)].right = int(m_Nodes.size());
            m_Nodes.push_back(second);
            return Insert(m_Nodes[size_t(node)].left, width, height, padding, align);
        }

    private:
        std::vector<PackNode> m_Nodes;
    };

    // One distinct input texture. The leaf index belongs to the tree of the latest trial and means
    // nothing in another tree.
    struct Slot
    {
        Texture2D* texture;
        int width, height; // the working size, the texture's own or shrunk to fit
        int leaf;
    };

    // The block modes hold only while the inputs can be copied unscaled as 4 x 4 blocks. PackSlots
    // moves from kCopyBlocks8 to kCopyBlocks16 when it meets a 16-byte input, but never back from
    // kCopyTexels.
    enum CopyMode
    {
        kCopyTexels = 0,
        kCopyBlocks8 = 1,
        kCopyBlocks16 = 2,
    };

    // The smallest power of two at or above value, no larger than maximum (itself a power of two).
    int PowerOfTwoUpTo(int64_t value, int maximum)
    {
        // The comparison with maximum comes first, so a large 64-bit value is not narrowed to 32
        // bits.
        return value >= maximum ? maximum : std::max(int(NextPowerOfTwo(uint32_t(std::max<int64_t>(value, 1)))), 1);
    }

    void FillTexels(Texture2D& atlas, const std::vector<Slot>& slots, const PackTree& tree)
    {
        const int atlasLevels = atlas.CountMipmaps();
        // Padding, free space and any level a texture lacks are left with these zeros by the
        // copying below.
        std::memset(atlas.GetRawImageData(), 0, size_t(atlas.GetCompleteImageSize()));
        Image scratch;
        for (const Slot& slot : slots)
        {
            const PackNode& leaf = tree[slot.leaf];
            const int levels = std::min(atlasLevels, slot.texture->CountMipmaps());
            const bool shrunk =
                slot.width != slot.texture->GetDataWidth() || slot.height != slot.texture->GetDataHeight();
            for (int level = 0; level < levels; ++level)
            {
                ImageReference atlasLevel;
                atlas.GetImageReference(atlasLevel, 0, level);
                // Shifting the level 0 cell gives its place in a smaller level: a cell 32 wide at
                // x = 64 is 8 wide at x = 16 on level 2.
                const ImageReference cell = atlasLevel.ClipImage(int(leaf.x) >> level, int(leaf.y) >> level,
                                                                 int(leaf.width) >> level, int(leaf.height) >> level);
                ImageReference source;
                // A shrunk texture is scaled down to its cell rather than cut to it.
                if (shrunk || !slot.texture->GetImageReference(source, 0, level))
                {
                    // A narrow texture's shorter side shifts to 0 before its last level, hence the
                    // lower bound of 1.
                    scratch.SetImage(std::max(slot.width >> level, 1), std::max(slot.height >> level, 1),
                                     kTexFormatRGBA32, false);
                    // On failure the cell keeps its zeros at this level, and the packing still
                    // counts as done.
                    if (!slot.texture->ExtractImage(scratch, 0))
                        continue;
                    source = scratch;
                }
                ImageReference target = cell;
                target.BlitImageAt(0, 0, source);
            }
        }
    }

    // Copies a texture's rows of blocks into the atlas's block grid from block (column, row), clipped
    // to the grid; 8-byte blocks going into a 16-byte grid gain an opaque alpha half.
    void CopyBlocks(const uint8_t* source, int width, int height, int sourceBlockBytes, uint8_t* atlasLevel,
                    int atlasWidth, int atlasHeight, int atlasBlockBytes, int column, int row)
    {
        const int sourceColumns = (width + 3) / 4, atlasColumns = (atlasWidth + 3) / 4;
        // A start beyond the grid makes these counts negative. The loops then do not run, and the
        // memcpy length is held at 0.
        const int columns = std::min(sourceColumns, atlasColumns - column);
        const int rows = std::min((height + 3) / 4, (atlasHeight + 3) / 4 - row);
        for (int r = 0; r < rows; ++r)
        {
            const uint8_t* in = source + size_t(r) * sourceColumns * sourceBlockBytes;
            uint8_t* out = atlasLevel + (size_t(row + r) * atlasColumns + column) * atlasBlockBytes;
            if (sourceBlockBytes == atlasBlockBytes)
                std::memcpy(out, in, size_t(std::max(columns, 0)) * atlasBlockBytes);
            else
                for (int c = 0; c < columns; ++c, in += 8, out += 16)
                {
                    // With every byte 0xFF both end alphas are 255 and each 3-bit index is 7,
                    // which stands for 255 when the first end is not the larger.
                    std::memset(out, 0xFF, 8);
                    std::memcpy(out + 8, in, 8);
                }
        }
    }

    void FillBlocks(Texture2D& atlas, const std::vector<Slot>& slots, const PackTree& tree)
    {
        const int atlasFormat = atlas.GetTextureFormat(), atlasLevels = atlas.CountMipmaps();
        const int atlasBlockBytes = GetCompressedBlockLayout(atlasFormat).bytes;
        // A block left at zero decodes to opaque black in DXT1 and to transparent black in DXT5.
        std::memset(atlas.GetRawImageData(), 0, size_t(atlas.GetCompleteImageSize()));
        for (const Slot& slot : slots)
        {
            const Texture2D& texture = *slot.texture;
            if (texture.GetRawImageData() == nullptr)
            {
                ErrorStringAt("Could not read texture data for texture '" + texture.GetName() +
                                  "'. Make sure that Read/Write access is enabled in the texture importer advanced "
                                  "settings\n",
                              kTextureAtlasFile, __LINE__, texture.GetInstanceID());
                // The texture still gets its rectangle, but the cell behind it stays zero.
                continue;
            }
            const PackNode& leaf = tree[slot.leaf];
            const int format = texture.GetTextureFormat(), blockBytes = GetCompressedBlockLayout(format).bytes;
            int x = int(leaf.x), y = int(leaf.y), leafWidth = int(leaf.width), leafHeight = int(leaf.height);
            int width = texture.GetDataWidth(), height = texture.GetDataHeight();
            int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
            const uint8_t* source = texture.GetRawImageData();
            uint8_t* atlasLevel = atlas.GetRawImageData();
            const int levels = std::min(atlasLevels, texture.CountMipmaps());
            for (int level = 0; level < levels; ++level)
            {
                CopyBlocks(source, width, height, blockBytes, atlasLevel, atlasWidth, atlasHeight, atlasBlockBytes,
                           x / 4, y / 4);
                // Levels follow one another directly, so both pointers advance by the level just
                // copied. This must happen before the sizes are halved.
                source += CalculateImageSize(width, height, format);
                atlasLevel += CalculateImageSize(atlasWidth, atlasHeight, atlasFormat);
                // Held at 4 because a level smaller than a block still takes up a whole one.
                width = std::max(width / 2, 4);
                height = std::max(height / 2, 4);
                atlasWidth = std::max(atlasWidth / 2, 4);
                atlasHeight = std::max(atlasHeight / 2, 4);
                // Below a block's alignment the levels' cells no longer start on whole blocks.
                x /= 2;
                y /= 2;
                leafWidth /= 2;
                leafHeight /= 2;
                // A 64 x 64 cell at x = 8, y = 0 is copied to block columns 2 and 1 on levels 0
                // and 1. On level 2 it would start at x = 2, inside a block, so copying stops and
                // its smaller levels stay zero.
                if (x % 4 != 0 || y % 4 != 0 || leafWidth < 4 || leafHeight < 4)
                    break;
            }
        }
    }

    // Places and copies the slots; false, leaving the atlas alone, when they do not fit.
    bool PackSlots(Texture2D& atlas, int maximum, std::vector<Slot>& slots, int padding, int initFlags,
                   std::vector<Rectf>& slotRects)
    {
        maximum = std::max(maximum, 8);
        int mode = kCopyBlocks8;
        bool anyMips = false, anyWithoutMips = false;
        for (Slot& slot : slots)
        {
            slot.width = slot.texture->GetDataWidth();
            slot.height = slot.texture->GetDataHeight();
            // Each side is halved on its own, so proportions can change: 4096 x 512 under a
            // maximum of 1024 becomes 1024 x 512. Any halving rules out block copies.
            while (slot.width > maximum && slot.width > 4)
                slot.width >>= 1, mode = kCopyTexels;
            while (slot.height > maximum && slot.height > 4)
                slot.height >>= 1, mode = kCopyTexels;
            const int format = slot.texture->GetTextureFormat();
            if (format != kTexFormatDXT1 && format != kTexFormatDXT5)
                mode = kCopyTexels;
            else if (format == kTexFormatDXT5 && mode == kCopyBlocks8)
                mode = kCopyBlocks16;
            (slot.texture->HasMipMap() ? anyMips : anyWithoutMips) = true;
        }
        // The atlas has mip levels as soon as one input has them, and an input without them has no
        // blocks to put there.
        if (anyMips && anyWithoutMips)
            mode = kCopyTexels;

        std::vector<int> order(slots.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        auto area = [&](int i) { return int64_t(slots[size_t(i)].width) * slots[size_t(i)].height; };
        // The stable sort keeps equal areas in list order, so the same list is packed the same way
        // each time.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area(a) > area(b); });

        int64_t total = 0;
        for (int i : order)
            total += area(i);
        // The first trial is close to the total area: two 256 x 256 textures have 131072 texels,
        // whose root 362 goes up to a width of 512, and 131072 / 512 gives a height of 256.
        int width = PowerOfTwoUpTo(int64_t(std::sqrt(double(total))), maximum);
        int height = PowerOfTwoUpTo(total / width, maximum);
        for (int reductions = 0;;)
        {
            // A failed trial leaves its tree partly filled, so each one starts with a new tree and
            // overwrites the slots' leaves.
            PackTree tree { float(width), float(height) };
            bool placed = true;
            for (int i : order)
            {
                Slot& slot = slots[size_t(i)];
                slot.leaf = tree.Insert(0, float(slot.width), float(slot.height), float(padding), mode != kCopyTexels);
                if (slot.leaf < 0)
                {
                    placed = false;
                    break;
                }
            }
            if (placed)
            {
                slotRects.resize(slots.size());
                for (size_t i = 0; i < slots.size(); ++i)
                {
                    const PackNode& leaf = tree[slots[i].leaf];
                    const float x = leaf.x / float(width), y = leaf.y / float(height);
                    // The rectangle leaves out the padding: 64 x 32 texels at (64, 0) in a 256 x
                    // 128 atlas give x 0.25, y 0, width 0.25 and height 0.25.
                    slotRects[i] = Rectf(x, y, (leaf.x + float(slots[i].width)) / float(width) - x,
                                         (leaf.y + float(slots[i].height)) / float(height) - y);
                }
                std::vector<Slot> sorted;
                for (int i : order)
                    sorted.push_back(slots[size_t(i)]);
                const int format = mode == kCopyTexels    ? kTexFormatARGB32
                                   : mode == kCopyBlocks8 ? kTexFormatDXT1
                                                          : kTexFormatDXT5;
                if (!atlas.InitTexture(width, height, format, initFlags | (anyMips ? Texture2D::kMipmapMask : 0), 1))
                    return false;
                if (mode == kCopyTexels)
                    FillTexels(atlas, sorted, tree);
                else
                    FillBlocks(atlas, sorted, tree);
                return true;
            }
            // From 512 x 256 the trials go on to 512 x 512, 512 x 1024 and 1024 x 1024. The sides
            // meet maximum exactly because all of them are powers of two.
            if (width == maximum && height == maximum)
            {
                // Both sides round down, so 100 x 50 becomes 75 x 37. A slot with a side of 4 or
                // less keeps its size.
                for (Slot& slot : slots)
                    if (slot.width > 4 && slot.height > 4)
                        slot.width = slot.width * 3 / 4, slot.height = slot.height * 3 / 4;
                mode = kCopyTexels;
                if (++reductions > kMaxReductionRounds)
                    return false;
            }
            else if (width == maximum)
                height *= 2;
            else if (height == maximum || width < height)
                width *= 2;
            else
                height *= 2;
        }
    }
}

bool PackTextures(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
                  bool upload, bool makeNoLongerReadable)
{
    // Sizes double up to the maximum, which must be a power of two to be met exactly.
    const int limit = std::min(maximumSize, int(gGraphicsCaps.maxTextureSize));
    // A limit of 3000 becomes 2048. The test keeps HighestBit from being given 0 or a negative
    // number.
    const int maximum = limit >= 1 ? int(1U << HighestBit(uint32_t(limit))) : 0;
    std::vector<Slot> slots;
    // The slot index for each list entry, with -1 for an entry that is skipped.
    std::vector<int> slotOf(size_t(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i)
    {
        // The atlas cannot be one of its own inputs, since it is initialised again before the
        // copying starts.
        if (textures[i] == nullptr || textures[i] == &atlas)
            continue;
        for (size_t s = 0; s < slots.size() && slotOf[size_t(i)] < 0; ++s)
            if (slots[s].texture == textures[i])
                slotOf[size_t(i)] = int(s);
        if (slotOf[size_t(i)] < 0)
        {
            slotOf[size_t(i)] = int(slots.size());
            slots.push_back({ textures[i], 0, 0, -1 });
        }
    }
    std::vector<Rectf> slotRects;
    if (!slots.empty() &&
        !PackSlots(atlas, maximum, slots, std::max(padding, 0), upload ? 0 : Texture2D::kKeepPreviousData, slotRects))
        return false;
    // With no usable entry the packing is skipped and every rectangle comes out empty, yet the
    // upload below still takes place.
    for (int i = 0; i < count; ++i)
        rects[i] = slotOf[size_t(i)] < 0 ? Rectf() : slotRects[size_t(slotOf[size_t(i)])];
    if (upload)
    {
        if (makeNoLongerReadable)
        {
            // Set ahead of the update, since the system copy is dropped during it.
            atlas.SetIsReadable(false);
            atlas.SetIsUnreloadable(true);
        }
        // A compressed atlas goes up with the mip levels that were copied into it block by block.
        if (IsAnyCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.UpdateImageDataDontTouchMipmap();
        else
            atlas.UpdateImageData();
    }
    return true;
}
