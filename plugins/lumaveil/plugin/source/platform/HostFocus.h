#pragma once

#include <cstdint>

// The desktop's window tree as the keyboard hand-back sees it; 0 is no window.
class WindowTree
{
public:
    using Window = std::uintptr_t;

    virtual ~WindowTree() = default;

    // The top-level window that holds this one, or 0 when there is none.
    virtual Window topLevelOf (Window window) const = 0;

    // The window that this top-level window belongs to (a dialog's main window), or 0.
    virtual Window ownerOf (Window window) const = 0;
};

// The window that should get the keyboard when the editor gives it back: the editor's top-level window, then up
// its owners, at most 16 steps, stopping at a window that owns itself.
WindowTree::Window hostFocusTarget (const WindowTree& tree, WindowTree::Window editorWindow);

// Hands the keyboard to the host's window that holds the editor's native window; nothing without a window.
void releaseKeyboardToHost (void* editorNativeWindow);
