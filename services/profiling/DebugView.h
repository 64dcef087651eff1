#pragma once
#include <memory>
#include <string>
#include <vector>

// The developer's overlay over a view: a draggable square that unfolds into the device and memory
// panels with a colour button, an exit button and the memory test, which holds one more megabyte
// every 0.02 s and records how far it got so that the figure survives a crash. The overlay is drawn
// by the shell; touches outside its buttons reach the game. Main thread only.
class DebugView
{
public:
    struct Point
    {
        float x = 0, y = 0;
    };
    // The panels' background colours the colour button steps through, in order.
    static const char* const kColourNames[11];
    // Their red, green and blue, 0 to 1.
    static const float kColours[11][3];
    // The memory test never holds more than this share of the memory the system has free when it
    // starts, however long no warning comes.
    static constexpr double kMemoryTestShare = 0.5;

    DebugView(float width, float height);
    ~DebugView();

    void makeDebugView();
    // Taps and drags of the square and the exit button, in the overlay's points.
    void touchButton();
    void touchDownMove(float dx, float dy);
    void touchTextExitButton();
    void touchDownExitMove(float dx, float dy);
    void touchColorButton();
    void touchAllocMemoryButton();
    void startButtonPressed();
    void allocateMemory();
    void MemoryWarning();
    // Whether a point lands on a shown button (the rest reaches the game).
    bool hitTest(float x, float y) const;

    int GetSquareTag() const { return m_ShowTag; }
    bool ArePanelsShown() const { return m_ShowTag == 2; }
    Point GetButtonPos() const { return buttonPos; }
    Point GetTextPos() const { return textPos; }
    // -1 before the first tap of the colour button.
    int GetColour() const { return m_Colour; }
    int GetAllocatedMB() const { return int(m_Blocks.size()); }
    std::string makeMemoryText() const;
    // The memory panel's text, filled again every second while the panels are shown.
    const std::string& GetMemoryPanelText() const { return m_MemoryText; }
    bool IsTesting() const { return m_Testing; }
    std::string makeDeviceInfoSetText() const;

private:
    void ScheduleStep();
    void RefreshMemoryText();

    float m_Width, m_Height;
    Point buttonPos, textPos;
    int m_ShowTag = 1;
    int m_ExitTag = 1;
    int m_ColourTag = 0;
    int m_Colour = -1;
    int m_TestLimit = 0;
    bool firstMemoryWarningReceived = false;
    bool m_Testing = false;
    std::vector<std::unique_ptr<char[]>> m_Blocks;
    std::string m_MemoryText;
};
