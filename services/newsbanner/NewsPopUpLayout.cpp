/*
 * Works out where the pop-ups' parts go from the sizes of their pictures, without drawing
 * anything. The sizes are read from PNG headers first and handed in as plain numbers, so the
 * arithmetic itself touches no file. Parts stack from the top down, and the description takes what
 * the fixed bands leave.
 */
#include "services/newsbanner/NewsPopUpLayout.h"
#include "Platform/Host/DeviceFolders.h"
#include <algorithm>
#include <cstdint>
#include <fstream>

namespace
{
    // A PNG's size from its header; 0 x 0 when the file is missing or no PNG.
    NewsPopUpLayout::Size PngSize(const std::string& name)
    {
        std::ifstream file(host::GetBundlePath() + "/Data/quellonCircle.bundle/" + name + ".png", std::ios::binary);
        // A PNG has an 8-byte signature, then the first chunk's length and type at 4 bytes each,
        // so 24 bytes just reach its width and height.
        uint8_t header[24] = {};
        if (!file.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[2] != 'N' ||
            header[3] != 'G')
            return {};
        // PNG numbers have their high byte first: 0, 0, 1, 224 give 256 + 224 = 480.
        const auto be = [&](int at) {
            return float(uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
                         header[at + 3]);
        };
        return { be(16), be(20) };
    }
}

NewsPopUpLayout::Images NewsPopUpLayout::BundleImages()
{
    return { PngSize("popup_top"), PngSize("popup_logo"), PngSize("popup_b_ok"), PngSize("popup_b_cancle"),
             PngSize("popup_b_update") };
}

NewsPopUpLayout NewsPopUpLayout::Make(bool update, float superWidth, float superHeight, bool tablet,
                                      const Images& images)
{
    const float S = tablet ? 1.7f : 1.0f;
    const float Wp = std::max(superWidth, superHeight), Hp = std::min(superWidth, superHeight);
    NewsPopUpLayout layout;
    layout.container = { 0, 0, Wp, Hp };
    layout.topBand = { 0, 0, Wp, 0.75f * S * images.top.height };
    const float band = layout.topBand.height;
    layout.logo = { 5, (band - S * images.logo.height) / 2, 0.75f * S * images.logo.width,
                    0.75f * S * images.logo.height };
    layout.title = { 0, band, Wp, 50 * S };
    layout.titleFontSize = 28 * S;
    layout.description = { 0, band + layout.title.height, Wp, Hp - (band + layout.title.height) - 60 * S };
    layout.descriptionFontSize = 16 * S;
    // Centres a button upright in the 60 * S bottom band and leaves x at 0 for the caller. On a
    // 768-point tablet side, a picture 40 high becomes 40.8 in a band of 102, so y is 666 + 30.6 =
    // 696.6.
    const auto button = [&](const Size& image) {
        const float width = 0.6f * S * image.width, height = 0.6f * S * image.height;
        return Rect { 0, Hp - 60 * S + (60 * S - height) / 2, width, height };
    };
    if (!update)
    {
        Rect ok = button(images.ok);
        ok.x = (Wp - ok.width) / 2;
        layout.buttons.push_back({ ok, "popup_b_ok", "GoExit" });
        return layout;
    }
    const float gap = (tablet ? 40 : 10) * S;
    Rect cancel = button(images.cancel), go = button(images.update);
    cancel.x = (Wp - (gap + cancel.width + go.width)) / 2;
    go.x = cancel.x + cancel.width + gap;
    layout.buttons.push_back({ cancel, "popup_b_cancle", "GoExit" });
    layout.buttons.push_back({ go, "popup_b_update", "goUpdateUrl" });
    return layout;
}
