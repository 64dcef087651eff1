#pragma once
#include <mono/metadata/object.h>
#include <string>

// The real publisher services behind the scripts' natives, in the host that links them: set up as
// the player's launch sets them up, pointed at servers a test names, their run loop moved on as the
// player's frame moves it, and what their views and alerts show read back.
void LaunchProbePublisherServices();
// The server of that name (quellonCircle::ServerName) at the address; false for no such server.
bool UseProbePublisherServer(const std::string& name, const std::string& address);
// Runs the services' run loop until the seconds are over.
void RunProbePublisherServices(double seconds);
// The portal's pages in recording web views from now on (the host shows none); the addresses
// they were asked to load since the last take, "GET address" each.
void RecordProbePublisherPages();
MonoObject* TakeProbePublisherPageLoads();
// The page of the banner slot loaded last, empty for none or for one not shown.
std::string GetProbeBannerPage();
// The message of the oldest alert the services show, null for none; answering it with a button.
MonoObject* GetProbePublisherAlert();
bool AnswerProbePublisherAlert(int button);
