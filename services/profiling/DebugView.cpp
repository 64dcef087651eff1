#include "services/profiling/DebugView.h"
#include "services/profiling/QnDebugTool.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
    const char kPositionKey[] = "QN_DEBUG_POS";
    const char kTextPositionKey[] = "QN_DEBUG_TEXTPOS";
    const char kCrashMemoryKey[] = "QN_Crash_Memory";
    const char kTimer[] = "DebugView.memory";
    const char kPanelTimer[] = "DebugView.panel";
    const int kBlockBytes = 1048576;
    const int kMostBlocks = 10000;

    int Encode(const DebugView::Point& p) { return int(p.x) * 10000 + int(p.y); }
}

const char* const DebugView::kColourNames[11] = { "white",   "blue",  "brown",     "light grey", "cyan", "orange",
                                                  "magenta", "green", "dark grey", "grey",       "red" };
const float DebugView::kColours[11][3] = {
    { 1, 1, 1 }, { 0, 0, 1 }, { 0.6f, 0.4f, 0.2f },       { 0.667f, 0.667f, 0.667f }, { 0, 1, 1 }, { 1, 0.5f, 0 },
    { 1, 0, 1 }, { 0, 1, 0 }, { 0.333f, 0.333f, 0.333f }, { 0.5f, 0.5f, 0.5f },       { 1, 0, 0 }
};

DebugView::DebugView(float width, float height) : m_Width(width), m_Height(height) {}

DebugView::~DebugView()
{
    quellon::GetServiceRunLoop().CancelPerforms(kTimer);
    quellon::GetServiceRunLoop().CancelPerforms(kPanelTimer);
}

void DebugView::makeDebugView()
{
    const auto decode = [this](const char* key, Point fallback) {
        if (!quellon::Exists(key))
            return fallback;
        const int value = quellon::LoadInt(key);
        Point p { float(value / 10000), float(value % 10000) };
        // A corner outside the overlay goes back to its edge.
        if (p.x > m_Width)
            p.x = 0;
        if (p.y > m_Height)
            p.y = 0;
        return p;
    };
    buttonPos = decode(kPositionKey, { 0, 0 });
    textPos = decode(kTextPositionKey, { 10, 10 });
    const int crashed = quellon::LoadInt(kCrashMemoryKey);
    quellon::SaveInt(kCrashMemoryKey, 0);
    if (crashed != 0)
        quellon::ShowAlert(
            { "CRASH MEMORY", "Crash Memory Size : [" + std::to_string(crashed) + " MB]", { "OK" }, 3, nullptr });
}

void DebugView::touchButton()
{
    if (m_ShowTag == 1)
    {
        m_ShowTag = 2;
        RefreshMemoryText();
    }
    else if (m_ShowTag == 2)
        m_ShowTag = 1;
    else
    {
        // The tap that ends a drag keeps the square's new place.
        m_ShowTag = 1;
        quellon::SaveInt(kPositionKey, Encode(buttonPos));
    }
}

void DebugView::RefreshMemoryText()
{
    m_MemoryText = makeMemoryText();
    if (m_ShowTag == 2)
        quellon::GetServiceRunLoop().PerformAfterDelay(1.0, kPanelTimer, [this] { RefreshMemoryText(); });
}

void DebugView::touchDownMove(float dx, float dy)
{
    m_ShowTag = 3;
    buttonPos.x += dx;
    buttonPos.y += dy;
}

void DebugView::touchTextExitButton()
{
    if (m_ExitTag == 2)
    {
        m_ExitTag = 1;
        quellon::SaveInt(kTextPositionKey, Encode(textPos));
        return;
    }
    m_ShowTag = 1;
}

void DebugView::touchDownExitMove(float dx, float dy)
{
    textPos.x += dx;
    textPos.y += dy;
    m_ExitTag = 2;
}

void DebugView::touchColorButton()
{
    if (m_ColourTag < 11)
        m_Colour = m_ColourTag;
    m_ColourTag = m_ColourTag < 11 ? m_ColourTag + 1 : 0;
}

void DebugView::touchAllocMemoryButton()
{
    quellon::ShowAlert({ "Memory Alloc Check", "test Memory alloc", { "YES", "NO" }, 1, [this](int button) {
                            if (button == 0)
                                startButtonPressed();
                        } });
}

void DebugView::startButtonPressed()
{
    m_Blocks.clear();
    m_Testing = true;
    m_TestLimit = std::min(kMostBlocks, int(QnDebugTool::GetAvailableMemory() * kMemoryTestShare));
    quellon::GetServiceRunLoop().CancelPerforms(kTimer);
    ScheduleStep();
}

void DebugView::ScheduleStep()
{
    quellon::GetServiceRunLoop().PerformAfterDelay(0.02, kTimer, [this] {
        allocateMemory();
        if (GetAllocatedMB() < m_TestLimit)
            ScheduleStep();
    });
}

void DebugView::allocateMemory()
{
    if (int(m_Blocks.size()) < std::min(kMostBlocks, m_TestLimit))
    {
        std::unique_ptr<char[]> block(new char[kBlockBytes]);
        std::memset(block.get(), 0, kBlockBytes);
        m_Blocks.push_back(std::move(block));
    }
    if (firstMemoryWarningReceived)
        quellon::SaveInt(kCrashMemoryKey, GetAllocatedMB());
}

void DebugView::MemoryWarning()
{
    if (!firstMemoryWarningReceived)
        firstMemoryWarningReceived = true;
    if (m_Testing)
        return;
    char message[128];
    std::snprintf(message, sizeof(message), "memory Warning !! \n Use Memory %8.2fMB", QnDebugTool::GetUsedMemory());
    quellon::ShowAlert({ "Memory Warning", message, { "YES", "NO" }, 2, nullptr });
    quellon::GetServiceRunLoop().PerformAfterDelay(2.0, "DebugView.alert", [] { quellon::AnswerAlert(2, -1); });
}

bool DebugView::hitTest(float x, float y) const
{
    const auto inside = [x, y](float left, float top, float width, float height) {
        return x >= left && x < left + width && y >= top && y < top + height;
    };
    if (m_ShowTag != 2)
        return inside(buttonPos.x, buttonPos.y, 30, 30);
    return inside(textPos.x + 210, textPos.y, 30, 30) || inside(textPos.x, textPos.y + 210, 240, 30) ||
           inside(textPos.x, textPos.y + 240, 240, 40);
}

std::string DebugView::makeDeviceInfoSetText() const
{
    return std::string("----- DEVICE INFO -----\nBundle Name : [") + quellon::ApplicationInfo::kBundleName +
           "]\nOS version : \t [" + quellonCircle::getOsVersion() + "]\nAppVersion : \t [" +
           quellon::ApplicationInfo::kBundleVersion + "]\nPlatform : \t [" + quellonCircle::getPhoneModel() +
           "]\nphoneModel : \t [" + quellonCircle::getPhoneModel() + "]\n";
}

std::string DebugView::makeMemoryText() const
{
    char text[512];
    std::snprintf(text, sizeof(text),
                  "----- MEMORY -----\nTotalMemory : \t [%08.2fMB]\nAvailableMemory :\t [%08.2fMB]\nAppUsedMemory :\t "
                  "[%08.2fMB]\nUsedMemory :\t \t [%08.2fMB]\nTotalStorage : \t \t [%08.2fMB]\nFreeStorage : \t \t "
                  "[%08.2fMB]\n",
                  QnDebugTool::GetTotalMemory(), QnDebugTool::GetAvailableMemory(), QnDebugTool::GetAppUsedMemory(),
                  QnDebugTool::GetUsedMemory(), QnDebugTool::GetPhysicalSpace(), QnDebugTool::GetFreePhysicalSpace());
    return text;
}
