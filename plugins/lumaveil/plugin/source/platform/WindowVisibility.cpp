#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "WindowVisibility.h"

#if JUCE_LINUX || JUCE_BSD

// Window managers unmap a minimised window, which leaves every window inside it unviewable; not every one of them
// marks the window hidden (_NET_WM_STATE_HIDDEN, what the framework's isMinimised reads), and a plug-in's window is
// never the one they mark.
bool isNativeWindowOnScreen (void* nativeWindow)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (nativeWindow == nullptr || display == nullptr)
        return true;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) nativeWindow, &attributes) == 0)
        return true;
    return attributes.map_state == IsViewable;
}

#else

bool isNativeWindowOnScreen (void*) { return true; }

#endif
