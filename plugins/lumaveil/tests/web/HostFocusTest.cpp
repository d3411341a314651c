#include "platform/HostFocus.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct FakeWindowTree final : WindowTree
{
    Window topLevelOf (Window window) const override { return lookUp (topLevels, window); }
    Window ownerOf (Window window) const override { return lookUp (owners, window); }

    static Window lookUp (const std::map<Window, Window>& table, Window window)
    {
        const auto found = table.find (window);
        return found != table.end() ? found->second : 0;
    }

    std::map<Window, Window> topLevels, owners;
};

TEST (HostFocus, TopLevelWindowThenUpItsOwners)
{
    FakeWindowTree tree;
    tree.topLevels = { { 10, 20 } };
    EXPECT_EQ (hostFocusTarget (tree, 10), 20u) << "a top-level window without an owner";
    EXPECT_EQ (hostFocusTarget (tree, 11), 11u) << "no top-level window: the editor's own";

    tree.owners = { { 20, 30 }, { 30, 40 } };
    EXPECT_EQ (hostFocusTarget (tree, 10), 40u);

    tree.owners = { { 20, 30 }, { 30, 30 } };
    EXPECT_EQ (hostFocusTarget (tree, 10), 30u) << "an owner that owns itself";

    tree.owners.clear();
    for (WindowTree::Window w = 20; w < 60; ++w)
        tree.owners[w] = w + 1;
    EXPECT_EQ (hostFocusTarget (tree, 10), 36u) << "at most 16 steps up";
}
} // namespace
