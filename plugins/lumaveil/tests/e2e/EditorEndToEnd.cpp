// Opens the plug-in's editor in a window, waits for the served page to paint, round-trips page events through the
// bridge, keeps a screenshot and prints the time from opening the editor to the page's first paint.
// Usage: lumaveil_editor_e2e OUTPUT_FOLDER (needs an X display; run-editor-e2e.sh starts one).

#include "LumaveilEditor.h"
#include "LumaveilProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace
{
constexpr int pollMs = 10;
constexpr double timeoutMs = 60000.0;

// Marks the first frame painted once the document is parsed, and the first one after everything it refers to has
// loaded; answers which of the two have been painted.
constexpr const char* paintProbe = R"js(
(function () {
    if (! location.href.startsWith ("juce://") || document.readyState === "loading")
        return "";
    const mark = (key) => {
        if (window[key] === undefined) {
            window[key] = false;
            requestAnimationFrame (() => requestAnimationFrame (() => { window[key] = true; }));
        }
    };
    mark ("__lvParsedPainted");
    if (document.readyState === "complete")
        mark ("__lvLoadedPainted");
    return (window.__lvParsedPainted ? "painted" : "") + (window.__lvLoadedPainted ? " loaded" : "");
})()
)js";

// Listens for the native side's events, then asks for preset 3 and the advanced design height.
constexpr const char* sendEvents = R"js(
(function () {
    const backend = window.__JUCE__.backend;
    window.__lvEvents = [];
    window.__lvMeters = [];
    for (const id of ["hissChanged", "presetChanged"])
        backend.addEventListener (id, (payload) => window.__lvEvents.push (id + "=" + JSON.stringify (payload)));
    backend.addEventListener ("meters", (payload) => {
        if (window.__lvMeters.length === 0)
            window.__lvMeters.push (Object.keys (payload).join (",") + " spectrum " + payload.spectrum.length);
    });
    backend.emitEvent ("loadPreset", 3);
    backend.emitEvent ("setEditorDesignHeight", 794);
    const data = window.__JUCE__.initialisationData;
    return [data.pluginVersion[0], data.presetNames[0][3], data.paramIndices[0].char_order, data.__juce__sliders.length].join ("|");
})()
)js";

constexpr const char* readAnswers = R"js(
JSON.stringify ({ events: window.__lvEvents, meters: window.__lvMeters, title: document.title,
                 charset: document.characterSet, contentType: document.contentType })
)js";

class EditorEndToEnd final : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "lumaveil-editor-e2e"; }
    const juce::String getApplicationVersion() override { return LUMAVEIL_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (commandLine.unquoted().trim());
        outputFolder.createDirectory();

        processor = std::make_unique<LumaveilProcessor>();
        openedAtMs = juce::Time::getMillisecondCounterHiRes();
        editor = dynamic_cast<LumaveilEditor*> (processor->createEditorIfNeeded());
        if (editor == nullptr)
            return finish ("the processor made no LumaveilEditor");

        window = std::make_unique<juce::DocumentWindow> ("LUMAVEIL", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (editor, true);
        window->setTopLeftPosition (20, 20);
        window->setVisible (true);

        step = [this] { probePaint(); };
        startTimer (pollMs);
    }

    void shutdown() override
    {
        stopTimer();
        window.reset();
        if (editor != nullptr)
        {
            processor->editorBeingDeleted (editor);
            delete editor;
        }
        processor.reset();
    }

    void systemRequestedQuit() override { quit(); }

private:
    void timerCallback() override
    {
        if (juce::Time::getMillisecondCounterHiRes() - openedAtMs > timeoutMs)
            return finish ("timed out: " + progress);
        if (! waitingForScript && step)
            step();
    }

    void evaluate (const char* script, std::function<void (const juce::String&)> onResult)
    {
        waitingForScript = true;
        editor->getBrowser()->evaluateJavascript (script, [this, onResult] (juce::WebBrowserComponent::EvaluationResult r)
        {
            waitingForScript = false;
            if (const auto* result = r.getResult())
                onResult (result->toString());
            else if (const auto* error = r.getError())
                progress = "script error: " + error->message;
        });
    }

    void probePaint()
    {
        progress = "waiting for the page to paint";
        evaluate (paintProbe, [this] (const juce::String& state)
        {
            const auto sinceOpening = juce::Time::getMillisecondCounterHiRes() - openedAtMs;
            if (state.contains ("painted") && firstPaintMs < 0.0)
                firstPaintMs = sinceOpening;
            if (! state.contains ("loaded"))
                return;
            std::printf ("time from opening the editor to the page's first paint: %.0f ms "
                         "(painted with everything loaded: %.0f ms)\n",
                         firstPaintMs, sinceOpening);
            step = [this] { sendPageEvents(); };
        });
    }

    void sendPageEvents()
    {
        progress = "sending page events";
        evaluate (sendEvents, [this] (const juce::String& initialisation)
        {
            std::printf ("initialisation data seen by the page: %s\n", initialisation.toRawUTF8());
            if (initialisation != "1.0.0|Dark Room|30|31")
                return finish ("unexpected initialisation data");
            step = [this] { readPageAnswers(); };
        });
    }

    void readPageAnswers()
    {
        progress = "waiting for the native answers";
        evaluate (readAnswers, [this] (const juce::String& json)
        {
            const auto answers = juce::JSON::parse (json);
            if (answers["events"].size() < 2 || answers["meters"].size() < 1)
                return;

            std::printf ("page received: %s\n", json.toRawUTF8());
            const auto events = answers["events"];
            if (events[0].toString() != "hissChanged=true" || events[1].toString() != "presetChanged=3")
                return finish ("unexpected answers to loadPreset");
            if (! answers["meters"][0].toString().startsWith ("inRms,outRms,inL,inR,outL,outR,bass,mid,high,spectrum spectrum 60"))
                return finish ("unexpected meters payload");
            if (processor->presetIndex.load() != 3 || ! processor->hissEnabled.load() || ! processor->advancedOpen.load())
                return finish ("the processor did not take the page's events");
            if (editor->getWidth() != 1000 || editor->getHeight() != 794)
                return finish ("the editor did not switch to the advanced design height: "
                               + editor->getBounds().toString());

            step = nullptr;
            juce::Timer::callAfterDelay (500, [this] { takeScreenshot(); });
        });
    }

    void takeScreenshot()
    {
        const auto png = outputFolder.getChildFile ("editor.png");
        juce::ChildProcess import;
        if (! import.start (juce::StringArray { "import", "-window", "root", png.getFullPathName() })
            || ! import.waitForProcessToFinish (30000) || ! png.existsAsFile())
            return finish ("no screenshot");
        std::printf ("screenshot: %s\n", png.getFullPathName().toRawUTF8());
        finish ({});
    }

    void finish (const juce::String& failure)
    {
        stopTimer();
        step = nullptr;
        std::printf ("%s\n", failure.isEmpty() ? "editor end to end: passed" : ("editor end to end FAILED: " + failure).toRawUTF8());
        std::fflush (stdout);
        setApplicationReturnValue (failure.isEmpty() ? 0 : 1);
        quit();
    }

    juce::File outputFolder;
    std::unique_ptr<LumaveilProcessor> processor;
    LumaveilEditor* editor = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
    double openedAtMs = 0.0, firstPaintMs = -1.0;
    std::function<void()> step;
    bool waitingForScript = false;
    juce::String progress;
};
} // namespace

START_JUCE_APPLICATION (EditorEndToEnd)
