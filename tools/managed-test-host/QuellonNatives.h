#pragma once

// Stand-ins of the publisher services' natives that scripts reach through QuellonBinding's
// "__Internal" declarations, exported from the host under their own names: each records its call
// with the arguments as they arrived, and the getters answer what a test set. Internal calls let
// the tests set those answers and read the calls.
void RegisterQuellonNativesInternalCalls();
