#pragma once
#include <string>

// The terms consent of the profile report: in the consent area (carrier country 450, or the
// language "ko" without a carrier) the report waits until both boxes (the terms of service and the
// notice on personal information) are ticked and the accept button is pressed. The consent view is
// drawn by the shell over the frame and swallows every touch. Main thread only.
class QnProfile
{
public:
    struct Rect
    {
        float x = 0, y = 0, width = 0, height = 0;
    };
    // The consent view's parts, in points, for the controller view's orientation and size.
    struct Layout
    {
        Rect titleBar, logo, heading1, text1, tick1, heading2, text2, tick2, accept;
    };
    static Layout TermsLayout(bool landscape, bool tablet, bool tall);
    // A terms document's page as the text it shows: the markup and the head left out, a heading,
    // paragraph or line break ending a line, the common entities read, runs of blanks one space.
    static std::string DocumentText(const std::string& page);

    static QnProfile& shared();
    static bool CheckKoreaArea();

    void makeTermsView(int hostType, int gameId, int saleCode);
    void Terms_BTClick() { Auth_Terms = !Auth_Terms; }
    void Info_BTClick() { Info_Terms = !Info_Terms; }
    // Stores the consent and sends the report, or warns when a box is empty.
    void ACCPET_BTClick();
    // The report to the server the build's settings choose.
    static int SendProfile(int hostType, int gameId, int saleCode);
    void Destory() { m_Shown = false; }

    bool IsViewShown() const { return m_Shown; }
    bool IsAcceptEnabled() const { return Auth_Terms && Info_Terms; }
    bool IsTermsTicked() const { return Auth_Terms; }
    bool IsInfoTicked() const { return Info_Terms; }

private:
    bool Auth_Terms = false;
    bool Info_Terms = false;
    bool m_Shown = false;
    int hostType = 0;
    int GID = 0;
    int SalesCode = 0;
};
