#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host
{
    struct MainScreen;
}
class GfxDevice;

// The name of the launch image for a screen and an orientation (1 to 4): "Default", then
// "-568h" on a phone whose screen is 568 points tall, or on a tablet "-Portrait" or "-Landscape"
// by the orientation and those the application lists (allowed-orientation bits), then "@2x" on a
// screen of more than one pixel a point.
std::string SplashImageName(const host::MainScreen& screen, int orientation, int listedOrientations);

// The activity indicator's styles, as the player setting iosShowActivityIndicatorOnLoading numbers
// them; a negative setting shows none.
enum ActivityIndicatorStyle
{
    kActivityIndicatorWhiteLarge = 0,
    kActivityIndicatorWhite = 1,
    kActivityIndicatorGray = 2,
};

// The launch image shown over the GL view from the window's creation until the run loop is
// prepared, as the system showed it at launch: stretched over the screen's bounds and, on a phone,
// turned against the view's orientation; on a tablet it fills the view, whose image is named for
// the orientation. The image is the PNG file of the name in the data folder; without one the view
// shows nothing of its own. An activity indicator may spin at its centre. Main thread only.
class SplashView
{
public:
    // The view for the screen in that orientation (1 to 4), with the image looked up in the data
    // folder and an indicator of that style (none below 0).
    void Create(const host::MainScreen& screen, int orientation, int listedOrientations, const std::string& dataFolder,
                int indicatorStyle);
    // Forgets the image and its texture, and the indicator.
    void Remove();
    bool Exists() const { return m_Exists; }
    const std::string& GetImageName() const { return m_ImageName; }
    bool HasImage() const { return !m_Pixels.empty(); }
    bool HasActivityIndicator() const { return m_IndicatorStyle >= 0; }
    int GetActivityIndicatorStyle() const { return m_IndicatorStyle; }
    void StartAnimating() { m_Animating = m_IndicatorStyle >= 0; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }

    // The view turned or its tablet image renamed for a new orientation.
    void Orient(int orientation);
    // Draws the view over a surface of that size, in pixels, for the screen's points at that
    // content scale; the device's frame must be begun.
    void Draw(GfxDevice& device, float surfaceWidth, float surfaceHeight, float contentScale);

private:
    void LoadImage();
    void DrawImage(GfxDevice& device, float centreX, float centreY, float width, float height, float angle);
    void DrawActivityIndicator(GfxDevice& device, float centreX, float centreY, float contentScale);

    bool m_Exists = false;
    bool m_Tablet = false;
    float m_ScreenWidth = 0, m_ScreenHeight = 0, m_Scale = 1;
    int m_Listed = 0;
    int m_Orientation = 1;
    std::string m_DataFolder;
    std::string m_ImageName;
    // The image's RGBA pixels, bottom row first, and its texture once drawn.
    std::vector<uint8_t> m_Pixels;
    int m_ImageWidth = 0, m_ImageHeight = 0;
    int32_t m_Texture = 0;
    bool m_TextureMade = false;
    int m_IndicatorStyle = -1;
    bool m_Animating = false;
};
