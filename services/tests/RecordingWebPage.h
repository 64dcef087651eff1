/*
 * Stands in for a real web view: loads, scripts and stops are appended to one list in call order,
 * while frame and visibility keep just their latest value.
 */
#pragma once
#include "services/live/LiveWebPage.h"
#include <string>
#include <vector>

// A web view that keeps what it is asked to do, for the controllers' tests without a display.
class RecordingWebPage : public LiveWebPage
{
public:
    void Load(const std::string& address, const std::string* body) override
    {
        calls.push_back((body != nullptr ? "POST " : "GET ") + address + (body != nullptr ? " " + *body : ""));
        // Only Load changes the address; files and HTML leave the previous one.
        m_Address = address;
    }
    void LoadFile(const std::string& path) override { calls.push_back("FILE " + path); }
    void LoadHtml(const std::string& html) override { calls.push_back("HTML " + html); }
    void RunScript(const std::string& script) override { calls.push_back("SCRIPT " + script); }
    void StopLoading() override { calls.push_back("STOP"); }
    void SetFrame(float x, float y, float w, float h) override { frame = { x, y, w, h }; }
    void SetHidden(bool hide) override { hidden = hide; }
    std::string GetAddress() const override { return m_Address; }

    std::vector<std::string> calls;
    // Empty until the first SetFrame, then x, y, width and height.
    std::vector<float> frame;
    bool hidden = true;

private:
    std::string m_Address;
};
