#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Keeps the editor at the page's aspect ratio (1000 design pixels wide, 494 high, or 794 with the advanced panel),
// within its size limits, and snaps widths near the five design scales onto them.
class AspectConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    static constexpr int designWidth = 1000;
    static constexpr int mainDesignHeight = 494;
    static constexpr int advancedDesignHeight = 794;
    static constexpr int minimumWidth = 650;
    static constexpr int maximumWidth = 2000;
    static constexpr int snapDistance = 14;
    static constexpr std::array<double, 5> snapScales { 0.75, 1.0, 1.25, 1.5, 2.0 };

    explicit AspectConstrainer (int designHeightToUse);

    int getDesignHeight() const { return designHeight; }

    // Sets the aspect ratio and size limits for one of the two design heights; any other value is ignored.
    void setDesignHeight (int newDesignHeight);

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    static bool isDesignHeight (int height) { return height == mainDesignHeight || height == advancedDesignHeight; }

private:
    int designHeight = mainDesignHeight;
};

// The window height for a width at a design height (halves to the even pixel).
int heightForWidth (int designHeight, int width);

// The size an editor opens at: the saved width (1000 when none is saved) kept within the width limits.
juce::Rectangle<int> openingSize (int savedWidth, int designHeight);

// Moves a window that the constrainer sizes to another design height, keeping its width and position; false when
// nothing changes (the same height, or not a design height).
bool applyDesignHeight (juce::Component& window, AspectConstrainer& constrainer, int newDesignHeight);
