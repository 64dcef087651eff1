#pragma once
#include <string>
#include <vector>

// Where the update and closing pop-ups put their parts, in points: a white container over the
// super view, the top band with the logo, the title, the description and the bottom band's buttons,
// all scaled by 1.7 on a tablet. Images are sized by their own pictures; a missing one is 0 x 0.
struct NewsPopUpLayout
{
    struct Rect
    {
        float x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    struct Size
    {
        float width = 0, height = 0;
    };
    struct Images
    {
        Size top, logo, ok, cancel, update;
    };
    struct Button
    {
        Rect frame;
        std::string image;
        // The pop-up's action: "GoExit" or "goUpdateUrl".
        std::string action;
    };

    Rect container, topBand, logo, title, description;
    float titleFontSize = 0, descriptionFontSize = 0;
    std::vector<Button> buttons;

    // The super view's sides (any order) are laid out landscape, as the application declares.
    static NewsPopUpLayout Make(bool update, float superWidth, float superHeight, bool tablet, const Images& images);
    // The bundle's images, read from Data/quellonCircle.bundle beside the player.
    static Images BundleImages();
};
