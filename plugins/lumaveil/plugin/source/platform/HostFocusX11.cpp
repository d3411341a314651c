// Moves X keyboard focus from the plug-in editor to a window chosen by hostFocusTarget.
// X11WindowTree supplies the lookups for that choice, a window's managed top level and the window
// it is transient for, by querying the server on every call. releaseKeyboardToHost builds the tree
// on the framework's connection and holds the X lock from the first query to the final flush.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "HostFocus.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
// The window tree of the X server that the framework is connected to, through the framework's own X11 symbols.
class X11WindowTree final : public WindowTree
{
public:
    explicit X11WindowTree (::Display* connection) : display (connection) {}

    // The outermost ancestor that the window manager manages (it carries WM_STATE), else the child of the root.
    Window topLevelOf (Window window) const override
    {
        auto& x = *juce::X11Symbols::getInstance();
        // With True the atom is only looked up, never created; None means no client has used
        // WM_STATE, so no window can carry it.
        const auto wmState = x.xInternAtom (display, "WM_STATE", True);

        auto current = (::Window) window;
        ::Window managed = 0;
        for (int depth = 0; depth < 64; ++depth)
        {
            // Each managed ancestor overwrites the last, so the outermost wins: for editor, host
            // window with WM_STATE, decoration frame, root, the host window is returned and not
            // the frame.
            if (wmState != None && hasProperty (current, wmState))
                managed = current;

            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int numChildren = 0;
            if (x.xQueryTree (display, current, &root, &parent, &children, &numChildren) == 0)
                return 0;
            if (children != nullptr)
                x.xFree (children);
            if (parent == 0 || parent == root)
                return managed != 0 ? managed : current;
            current = parent;
        }
        return managed;
    }

    Window ownerOf (Window window) const override
    {
        ::Window owner = 0;
        // Xlib delivers format 32 items as longs, the size of a Window, so the cast also holds
        // where a long has 64 bits.
        readProperty ((::Window) window, XA_WM_TRANSIENT_FOR, XA_WINDOW, [&owner] (const unsigned char* data)
                      { owner = *reinterpret_cast<const ::Window*> (data); });
        return owner;
    }

private:
    bool hasProperty (::Window window, Atom property) const
    {
        bool found = false;
        readProperty (window, property, AnyPropertyType, [&found] (const unsigned char*) { found = true; });
        return found;
    }

    template <typename Reader>
    void readProperty (::Window window, Atom property, Atom type, Reader&& reader) const
    {
        auto& x = *juce::X11Symbols::getInstance();
        Atom actualType = None;
        int actualFormat = 0;
        unsigned long numItems = 0, bytesAfter = 0;
        unsigned char* data = nullptr;
        if (x.xGetWindowProperty (display, window, property, 0, 1, False, type, &actualType, &actualFormat, &numItems,
                                  &bytesAfter, &data)
                == Success
            && data != nullptr && numItems > 0 && actualFormat == 32)
            reader (data);
        // Xlib can allocate a buffer even when no items come back, so it is freed whether or not
        // the reader ran.
        if (data != nullptr)
            x.xFree (data);
    }

    ::Display* display;
};
} // namespace

void releaseKeyboardToHost (void* editorNativeWindow)
{
    if (editorNativeWindow == nullptr)
        return;

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    const X11WindowTree tree { display };
    const auto target = hostFocusTarget (tree, (WindowTree::Window) editorNativeWindow);
    auto& x = *juce::X11Symbols::getInstance();
    x.xSetInputFocus (display, (::Window) target, RevertToParent, CurrentTime);
    // The focus request sits in Xlib's output buffer until it is flushed.
    x.xFlush (display);
}

#endif
