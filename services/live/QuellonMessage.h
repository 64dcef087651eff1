#pragma once
#include <string>

// The portal's toast: the application's icon and one line of text that slide in over the game,
// stay two seconds after the last text and slide out. Main thread only.
class QuellonMessage
{
public:
    struct Frame
    {
        float x = 0, y = 0, width = 480, height = 65;
    };

    // The super view's centre, for the toast's place when the portal hangs on a view of the game.
    QuellonMessage(float centreX, const std::string& iconName);
    ~QuellonMessage();

    void showMessage(const std::string& text);
    bool isMessageOn() const { return mMsgOn; }
    const std::string& GetText() const { return m_Text; }
    const std::string& GetIconName() const { return m_Icon; }
    // Where it is now: moving between its hidden and shown frames while it slides.
    Frame GetFrame() const;

    static constexpr double kShowSeconds = 2.0;
    static constexpr double kSlideSeconds = 0.3;

private:
    void cbDestroyMessage();

    std::string m_Text, m_Icon;
    Frame m_Hidden, m_Shown;
    bool mMsgOn = false;
    // When the last slide began and which way.
    double m_SlideStart = -1e9;
    bool m_SlidingIn = false;
};
