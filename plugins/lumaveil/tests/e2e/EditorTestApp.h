#pragma once

#include "LumaveilEditor.h"
#include "LumaveilProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the test applications that hold the plug-in's editor in a window of their own share: the processor, the
// editor and the window, closed in a host's order.
class EditorTestApp : public juce::JUCEApplication, protected juce::Timer
{
public:
    const juce::String getApplicationVersion() override { return LUMAVEIL_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void systemRequestedQuit() override { quit(); }

    void shutdown() override
    {
        stopTimer();
        beforeClosing();
        window.reset();
        deleteEditor();
        processor.reset();
    }

protected:
    // Runs before the window and the editor go.
    virtual void beforeClosing() {}

    // Deletes the editor as a host does: the processor hears of it first.
    void deleteEditor()
    {
        if (editor == nullptr)
            return;
        processor->editorBeingDeleted (editor);
        delete editor;
        editor = nullptr;
    }

    std::unique_ptr<LumaveilProcessor> processor;
    LumaveilEditor* editor = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
};
