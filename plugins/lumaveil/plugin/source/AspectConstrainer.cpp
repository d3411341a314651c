/*
 * Holds a window to the proportions of its current design height and pulls its width to nearby
 * preset scales. setDesignHeight keeps the ratio and the size limits in step, and checkBounds
 * applies them through the base class before it snaps. The free functions work out heights from
 * the same ratio, so opening a window and switching its design height agree with what the
 * constrainer enforces.
 */
#include "AspectConstrainer.h"

AspectConstrainer::AspectConstrainer (int designHeightToUse)
{
    // setDesignHeight ignores a height it does not know, which here would leave ratio and limits
    // unset, hence the fallback.
    setDesignHeight (isDesignHeight (designHeightToUse) ? designHeightToUse : mainDesignHeight);
}

void AspectConstrainer::setDesignHeight (int newDesignHeight)
{
    if (! isDesignHeight (newDesignHeight))
        return;

    designHeight = newDesignHeight;
    setFixedAspectRatio ((double) designWidth / designHeight);
    // The height limits follow the design height: 1000 would give 650 to 2000. The width limits
    // are the same for each design.
    setSizeLimits (minimumWidth, juce::roundToInt (designHeight * 0.65), maximumWidth, 2 * designHeight);
}

void AspectConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                     bool isStretchingBottom, bool isStretchingRight)
{
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    for (const double scale : snapScales)
    {
        const int snappedWidth = juce::roundToInt (scale * designWidth);
        // The first scale within snapDistance wins, and the height is worked out again from the
        // snapped width to keep the ratio.
        if (std::abs (bounds.getWidth() - snappedWidth) <= snapDistance)
        {
            bounds.setSize (snappedWidth, juce::roundToInt (snappedWidth / ((double) designWidth / designHeight)));
            return;
        }
    }
}

int heightForWidth (int designHeight, int width)
{
    return juce::roundToInt ((designHeight / (double) AspectConstrainer::designWidth) * width);
}

juce::Rectangle<int> openingSize (int savedWidth, int designHeight)
{
    // A saved width of zero or less counts as none and opens at the design width; anything else is
    // held within the limits.
    const int width = juce::jlimit (AspectConstrainer::minimumWidth, AspectConstrainer::maximumWidth,
                                    savedWidth > 0 ? savedWidth : AspectConstrainer::designWidth);
    return { width, heightForWidth (designHeight, width) };
}

bool applyDesignHeight (juce::Component& window, AspectConstrainer& constrainer, int newDesignHeight)
{
    if (! AspectConstrainer::isDesignHeight (newDesignHeight) || newDesignHeight == constrainer.getDesignHeight())
        return false;

    // The constrainer changes first, so that a bounds check caused by the resize already uses the
    // new ratio. The width stays and only the height follows.
    constrainer.setDesignHeight (newDesignHeight);
    window.setSize (window.getWidth(), heightForWidth (newDesignHeight, window.getWidth()));
    return true;
}
