#pragma once

class AppController;

// The root view controller: turns the view for the orientation scripts request. A desktop has no
// rotation of its own, so only requests turn it; a turn between portrait and landscape gives the
// surface the other shape. Main thread only.
class ZiruzViewController
{
public:
    explicit ZiruzViewController(AppController& application) : m_Application(application) {}

    // The shell's current orientation: 0 until the window exists.
    int GetOrientation() const { return m_Orientation; }
    void SetOrientation(int orientation) { m_Orientation = orientation; }

    void OrientView(int orientation);
    // Once per frame: follows a request of orientation 1 to 4. Automatic rotation (5) has nothing
    // to follow here, and 0 (undefined) is no request at all.
    void CheckOrientationRequest();

    // The view's size in pixels for an orientation: the screen's portrait size, turned for
    // landscape.
    static void ViewSizeFor(int orientation, int& width, int& height);

private:
    AppController& m_Application;
    int m_Orientation = 0;
};
