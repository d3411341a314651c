#include "AspectConstrainer.h"

#include <gtest/gtest.h>

namespace
{
constexpr int mainHeight = AspectConstrainer::mainDesignHeight;
constexpr int advancedHeight = AspectConstrainer::advancedDesignHeight;

TEST (EditorSizing, OpeningSizeFollowsTheSavedWidthWithinLimits)
{
    struct Case
    {
        int savedWidth, designHeight, width, height;
    };
    const Case cases[] = {
        { 0, mainHeight, 1000, 494 },       { 0, advancedHeight, 1000, 794 },   { -20, mainHeight, 1000, 494 },
        { 600, mainHeight, 650, 321 },      { 600, advancedHeight, 650, 516 },  { 1250, advancedHeight, 1250, 992 },
        { 1100, mainHeight, 1100, 543 },    { 2600, mainHeight, 2000, 988 },    { 9999, advancedHeight, 2000, 1588 },
    };
    for (const auto& c : cases)
    {
        const auto size = openingSize (c.savedWidth, c.designHeight);
        EXPECT_EQ (size.getWidth(), c.width) << c.savedWidth << " at " << c.designHeight;
        EXPECT_EQ (size.getHeight(), c.height) << c.savedWidth << " at " << c.designHeight;
    }
}

// A drag of the bottom-right corner to about the given width, as the corner resizers end one.
juce::Rectangle<int> dragCornerTo (AspectConstrainer& constrainer, int width)
{
    const int designHeight = constrainer.getDesignHeight();
    const juce::Rectangle<int> previous { 10, 20, 1000, designHeight };
    auto bounds = previous.withSize (width, heightForWidth (designHeight, width));
    constrainer.checkBounds (bounds, previous, {}, false, false, true, true);
    EXPECT_EQ (bounds.getPosition(), previous.getPosition());
    return bounds;
}

TEST (EditorSizing, WidthsNearTheDesignScalesSnapOntoThem)
{
    struct Case
    {
        int designHeight, draggedWidth, width, height;
    };
    const Case cases[] = {
        { mainHeight, 740, 750, 370 },      { mainHeight, 1014, 1000, 494 },    { mainHeight, 1015, 1015, 501 },
        { mainHeight, 986, 1000, 494 },
        { mainHeight, 1264, 1250, 618 },    { mainHeight, 1500, 1500, 741 },    { mainHeight, 1986, 2000, 988 },
        { advancedHeight, 764, 750, 596 },  { advancedHeight, 1010, 1000, 794 }, { advancedHeight, 1239, 1250, 993 },
        { advancedHeight, 1491, 1500, 1191 }, { advancedHeight, 2000, 2000, 1588 },
    };
    for (const auto& c : cases)
    {
        AspectConstrainer constrainer { c.designHeight };
        const auto bounds = dragCornerTo (constrainer, c.draggedWidth);
        EXPECT_EQ (bounds.getWidth(), c.width) << c.draggedWidth << " at " << c.designHeight;
        EXPECT_EQ (bounds.getHeight(), c.height) << c.draggedWidth << " at " << c.designHeight;
    }
}

TEST (EditorSizing, OtherWidthsKeepTheAspectWithinTheLimits)
{
    for (const int designHeight : { mainHeight, advancedHeight })
    {
        AspectConstrainer constrainer { designHeight };
        for (const int width : { 1030, 1100, 1220, 1400, 1800 })
        {
            const auto bounds = dragCornerTo (constrainer, width);
            EXPECT_NEAR (bounds.getWidth(), width, 1) << width;
            EXPECT_NEAR (bounds.getHeight(), bounds.getWidth() * designHeight / 1000.0, 0.5) << width;
        }
        EXPECT_EQ (dragCornerTo (constrainer, 300).getWidth(), 650);
        EXPECT_EQ (dragCornerTo (constrainer, 300).getHeight(), heightForWidth (designHeight, 650));
        EXPECT_EQ (dragCornerTo (constrainer, 5000).getWidth(), 2000);
        EXPECT_EQ (dragCornerTo (constrainer, 5000).getHeight(), 2 * designHeight);
    }
}

TEST (EditorSizing, DesignHeightSwitchKeepsTheWidth)
{
    juce::Component window;
    window.setBounds (30, 40, 1000, 494);
    AspectConstrainer constrainer { mainHeight };

    EXPECT_TRUE (applyDesignHeight (window, constrainer, advancedHeight));
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (30, 40, 1000, 794));
    EXPECT_EQ (constrainer.getDesignHeight(), advancedHeight);
    EXPECT_EQ (constrainer.getMinimumHeight(), 516);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1588);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1000.0 / 794.0);

    EXPECT_FALSE (applyDesignHeight (window, constrainer, advancedHeight));
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (30, 40, 1000, 794));

    // Only the two design heights exist; anything else leaves window and limits alone.
    for (const int other : { 600, 0, -794, 100000 })
    {
        EXPECT_FALSE (applyDesignHeight (window, constrainer, other));
        EXPECT_EQ (constrainer.getDesignHeight(), advancedHeight);
    }

    window.setSize (1250, 993);
    EXPECT_TRUE (applyDesignHeight (window, constrainer, mainHeight));
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (30, 40, 1250, 618));
    EXPECT_EQ (constrainer.getMinimumHeight(), 321);
    EXPECT_EQ (constrainer.getMaximumHeight(), 988);
}
} // namespace
