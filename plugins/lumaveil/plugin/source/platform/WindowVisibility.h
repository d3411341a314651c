#pragma once

// Whether a native window is on screen: false when it, or a window holding it (the host's, for a plug-in's
// editor), is unmapped, as a minimised window is. True where the platform cannot tell.
bool isNativeWindowOnScreen (void* nativeWindow);
