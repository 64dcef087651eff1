#pragma once

// The process-wide state the managed GUI sets for the native drawing. A disabled GUI draws at half
// alpha, without cursor or selection. Main thread only.
bool IsGUIEnabled();
void SetGUIEnabled(bool enabled);
