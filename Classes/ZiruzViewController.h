#pragma once

class AppController;

// The root view controller: turns the view for the orientation scripts request, and for the
// device's own orientation where its rotation rules let the system turn the interface. A turn
// between portrait and landscape gives the surface the other shape. Main thread only.
class ZiruzViewController
{
public:
    explicit ZiruzViewController(AppController& application) : m_Application(application) {}

    // The shell's current orientation: 0 until the window exists.
    int GetOrientation() const { return m_Orientation; }
    void SetOrientation(int orientation) { m_Orientation = orientation; }

    // Set from system 3.0 on: the view is laid out under the status bar rather than below it.
    void SetWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }

    void OrientView(int orientation);
    // Once per frame: with automatic rotation (5) asks the system to follow the device after the
    // allowed orientations changed (from system 5.0), and otherwise follows a request of 1 to 4;
    // 0 (undefined) is no request at all.
    void CheckOrientationRequest();
    // The engine's hook: the scripts' allowed orientations changed.
    void NoteAllowedOrientationsChanged() { m_AttemptRotation = true; }

    // The rotation rules: only the two landscapes, except portrait while the publisher's portal
    // shows on a phone. Before system 6.0 one question per orientation; from 6.0 whether to turn at
    // all and a mask of interface orientations (bit 1 << orientation).
    bool ShouldAutorotateToInterfaceOrientation(int orientation) const;
    bool ShouldAutorotate() const;
    int SupportedInterfaceOrientations() const;
    // The system turns the interface to the device's orientation when it is one of the four and the
    // rules of the controller's variant allow it; the device's orientation notifications ask this.
    void AttemptRotationToDeviceOrientation();

private:
    bool AllowsRotationTo(int orientation) const;
    // The rotation callbacks the system calls around a turn it makes.
    void WillRotateToInterfaceOrientation(int orientation);
    void DidRotateFromInterfaceOrientation(int orientation);
    // The surface of the orientation's shape, filled by two frames before it shows when asked.
    void RebuildSurfaceFor(int orientation, bool fill);

    AppController& m_Application;
    int m_Orientation = 0;
    bool m_AttemptRotation = false;
    bool m_WantsFullScreenLayout = false;
};
