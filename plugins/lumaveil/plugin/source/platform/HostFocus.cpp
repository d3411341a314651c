/*
 * Climbs from the editor's window to its outermost owner, asking only the WindowTree it is given.
 */
#include "HostFocus.h"

WindowTree::Window hostFocusTarget (const WindowTree& tree, WindowTree::Window editorWindow)
{
    auto target = tree.topLevelOf (editorWindow);
    if (target == 0)
        target = editorWindow;

    // The bound ends the climb even if owners form a ring, such as A owned by B and B by A.
    for (int step = 0; step < 16; ++step)
    {
        const auto owner = tree.ownerOf (target);
        if (owner == 0 || owner == target)
            break;
        target = owner;
    }
    return target;
}
