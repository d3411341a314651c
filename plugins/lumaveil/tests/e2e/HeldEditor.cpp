// Holds the plug-in's editor open in a window, as a host does, and prints "ready" once the page in it answers a
// script, so the web view's processes are all running; then waits to be killed. run-web-child-lifetime.sh kills its
// web child, or kills it without closing the editor as a crashing host dies, and looks at what is left.
// Usage: lumaveil_held_editor (needs an X display).

#include "EditorTestApp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
class HeldEditor final : public EditorTestApp
{
public:
    const juce::String getApplicationName() override { return "lumaveil-held-editor"; }

    void initialise (const juce::String&) override
    {
        processor = std::make_unique<LumaveilProcessor>();
        editor = dynamic_cast<LumaveilEditor*> (processor->createEditorIfNeeded());
        if (editor == nullptr || editor->getBrowser() == nullptr)
        {
            std::printf ("no editor with a browser\n");
            setApplicationReturnValue (1);
            return quit();
        }

        window = std::make_unique<juce::DocumentWindow> ("LUMAVEIL", juce::Colours::black, 0);
        window->setContentNonOwned (editor, true);
        window->setVisible (true);
        startTimer (50);
    }

private:
    // Asks until the page answers: before it has loaded, a script may go unanswered.
    void timerCallback() override
    {
        editor->getBrowser()->evaluateJavascript ("document.readyState", [this] (juce::WebBrowserComponent::EvaluationResult r)
        {
            if (const auto* result = r.getResult(); result != nullptr && result->toString() == "complete" && isTimerRunning())
            {
                stopTimer();
                std::printf ("ready\n");
                std::fflush (stdout);
            }
        });
    }
};
} // namespace

START_JUCE_APPLICATION (HeldEditor)
