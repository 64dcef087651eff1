/*
 * Keeps the state of a toast and works out its place on demand: GetFrame derives the position from
 * the time the last slide began, so nothing has to be moved step by step. showMessage starts the
 * slide in and schedules the hide, which starts the slide out and schedules the switching off.
 * Both delayed calls capture this, so the destructor cancels them by name.
 */
#include "services/live/QuellonMessage.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include <algorithm>

namespace
{
    const char kTimer[] = "QuellonMessage.timer";
}

QuellonMessage::QuellonMessage(float centreX, const std::string& iconName) : m_Icon(iconName)
{
    m_Hidden = { centreX - 157.5f, -65, 480, 65 };
    m_Shown = { centreX - 157.5f, 0, 480, 65 };
}

QuellonMessage::~QuellonMessage()
{
    quellon::GetServiceRunLoop().CancelPerforms(kTimer);
    quellon::GetServiceRunLoop().CancelPerforms("QuellonMessage.out");
}

void QuellonMessage::showMessage(const std::string& text)
{
    quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
    m_Text = text;
    m_SlideStart = loop.Now();
    m_SlidingIn = true;
    mMsgOn = true;
    // A text that arrives during the slide out would otherwise be switched off by the earlier
    // text's pending call.
    loop.CancelPerforms("QuellonMessage.out");
    loop.CancelPerforms(kTimer);
    loop.PerformAfterDelay(kShowSeconds, kTimer, [this] { cbDestroyMessage(); });
}

void QuellonMessage::cbDestroyMessage()
{
    quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
    m_SlideStart = loop.Now();
    m_SlidingIn = false;
    // Off the screen once the slide is over.
    loop.PerformAfterDelay(kSlideSeconds, "QuellonMessage.out", [this] { mMsgOn = false; });
}

QuellonMessage::Frame QuellonMessage::GetFrame() const
{
    // Halfway, after 0.15 s, t is 0.5 and eased 0.75, so a toast sliding in has y = -65 + 65 *
    // 0.75 = -16.25.
    const double t = std::clamp((quellon::GetServiceRunLoop().Now() - m_SlideStart) / kSlideSeconds, 0.0, 1.0);
    // Ease out: fast at first, slowing to the end.
    const float eased = float(1.0 - (1.0 - t) * (1.0 - t));
    const Frame& from = m_SlidingIn ? m_Hidden : m_Shown;
    const Frame& to = m_SlidingIn ? m_Shown : m_Hidden;
    Frame frame = to;
    frame.y = from.y + (to.y - from.y) * eased;
    return frame;
}
