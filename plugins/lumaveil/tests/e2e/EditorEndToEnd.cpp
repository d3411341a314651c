// Opens the plug-in's editor in a window on the real embedded page and waits for its first paint; then moves a
// parameter from the page and one from the processor, round-trips page events through the bridge, opens the
// advanced panel from the page and sees the window follow, checks the About panel's links against the plug-in's
// allowed prefixes, waits for the animated background and keeps a screenshot. Then it reopens the editor at a
// saved width with the advanced panel open, as a host would after reloading a project, and keeps a second
// screenshot. Prints the page archive's size, the times from opening the editor to the page's first paint and to
// everything loaded, and the web process's memory.
// With --background-cost it instead plays audio into the processor and prints the CPU time that the web view's
// processes use with the window visible at two sizes, hidden and minimised, and with parts of the background's
// drawing switched off.
// Usage: lumaveil_editor_e2e OUTPUT_FOLDER [--background-cost] (needs an X display; run-editor-e2e.sh starts one).

#include "BrowserCpu.h"
#include "EditorTestApp.h"
#include "web/ExternalLinks.h"
#include "web/WebAssetServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr int pollMs = 10;
constexpr double timeoutMs = 60000.0;
constexpr double costTimeoutMs = 600000.0;
constexpr int costSettleMs = 4000;
constexpr int costMeasureMs = 10000;

// Installed on the page as soon as it is there, so that the page's own clock stamps (in wall-clock milliseconds)
// the first frame painted with its controls on screen, and the first one painted after the fonts that frame asked
// for and the page's images have loaded; answers the stamps so far (with the document's request, its parsing and
// the building of its controls), and any font that failed to load.
constexpr const char* paintProbe = R"js(
(function () {
    if (location.protocol === "about:")
        return "{}";
    if (! window.__lvTimes) {
        const times = window.__lvTimes = {};
        const stamp = (key) => {
            if (times[key] === undefined) {
                times[key] = 0;
                requestAnimationFrame (() => requestAnimationFrame (() => { times[key] = Date.now(); }));
            }
        };
        const check = () => {
            const fonts = [...document.fonts].filter ((f) => f.status !== "unloaded");
            const images = [...document.images];
            if (document.querySelector ("[data-hv-control=mix]")) {
                times.built = times.built || Date.now();
                stamp ("painted");
            }
            times.requested = performance.timing.requestStart;
            times.parsed = performance.timing.domContentLoadedEventEnd;
            if (fonts.some ((f) => f.status === "error"))
                times.fontError = true;
            if (times.painted > 0 && document.readyState === "complete" && fonts.length > 0 && fonts.every ((f) => f.status === "loaded")
                && images.length > 0 && images.every ((i) => i.complete && i.naturalWidth > 0))
                stamp ("loaded");
            if (! times.loaded)
                setTimeout (check, 2);
        };
        check();
    }
    return JSON.stringify (window.__lvTimes);
})()
)js";

// A wheel step up on the drive knob, as the user's mouse would send it.
constexpr const char* wheelDrive = R"js(
(function () {
    const knob = document.querySelector ("[data-hv-control=drive] [role=slider]");
    knob.dispatchEvent (new WheelEvent ("wheel", { deltaY: -100, bubbles: true }));
    return document.querySelector ("[data-hv-control=drive] [data-value-text]").textContent;
})()
)js";

// Non-ASCII text goes as JSON escapes: the framework's Linux back end loses script results that hold any.
constexpr const char* readPageTexts = R"js(
(function () {
    const text = (selector) => document.querySelector (selector).textContent;
    return JSON.stringify ({ drive: text ("[data-hv-control=drive] [data-value-text]"), inputGain: text ("[data-gain-readout]"),
                             charset: document.characterSet, origin: location.origin })
        .replace (/[\u0080-\uffff]/g, (c) => "\\u" + c.charCodeAt (0).toString (16).padStart (4, "0"));
})()
)js";

// Listens for the native side's events, then asks for preset 3 and opens the advanced panel with its button.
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
    document.querySelector ("[data-hv-control=advanced]").click();
    const data = window.__JUCE__.initialisationData;
    return [data.pluginVersion[0], data.presetNames[0][3], data.paramIndices[0].char_order, data.__juce__sliders.length].join ("|");
})()
)js";

// Whether the web view has WebGL2, and the size of the background's canvas, which its first frame sets from the
// default 300 x 150.
constexpr const char* readBackground = R"js(
(function () {
    if (window.__lvWebgl === undefined) {
        const probe = document.createElement ("canvas").getContext ("webgl2");
        window.__lvWebgl = probe !== null;
        const lose = probe && probe.getExtension ("WEBGL_lose_context");
        if (lose)
            lose.loseContext();
    }
    const canvas = document.querySelector ("[data-nebula]");
    return JSON.stringify ({ webgl2: window.__lvWebgl, canvas: canvas !== null, width: canvas ? canvas.width : 0,
                             height: canvas ? canvas.height : 0 });
})()
)js";

// Counts the background's draws (two a drawn frame) and switches parts of its drawing off for a measurement:
// "update" runs only the simulation and leaves the canvas alone, "display" draws only the canvas from a still
// simulation, "none" draws nothing, "full" all of it; "hidden" tells the page it is hidden, as a web view that
// knows its window is hidden would.
constexpr const char* setDrawMode = R"js(
(function (mode) {
    const proto = WebGL2RenderingContext.prototype;
    if (! proto.__lvDrawArrays) {
        const draw = proto.__lvDrawArrays = proto.drawArrays;
        const clear = proto.clear;
        const skips = (gl, toCanvas) => window.__lvDrawMode === "none" || (window.__lvDrawMode === "update" && toCanvas)
                                         || (window.__lvDrawMode === "display" && ! toCanvas);
        const toCanvas = (gl) => gl.getParameter (gl.FRAMEBUFFER_BINDING) === null;
        window.__lvDraws = 0;
        proto.drawArrays = function (m, first, count) {
            ++window.__lvDraws;
            if (window.__lvDrawMode !== "full" && skips (this, toCanvas (this)))
                return;
            draw.call (this, m, first, count);
        };
        proto.clear = function (mask) {
            if (window.__lvDrawMode !== "full" && skips (this, toCanvas (this)))
                return;
            clear.call (this, mask);
        };
    }
    window.__lvDrawMode = mode === "hidden" ? "full" : mode;
    const toldHidden = Object.hasOwn (document, "visibilityState");
    if (mode === "hidden")
        Object.defineProperty (document, "visibilityState", { configurable: true, get: () => "hidden" });
    else
        delete document.visibilityState;
    if (toldHidden !== (mode === "hidden"))
        document.dispatchEvent (new Event ("visibilitychange"));
    return mode;
})
)js";

constexpr const char* readAnswers = R"js(
JSON.stringify ({ events: window.__lvEvents, meters: window.__lvMeters, title: document.title,
                 charset: document.characterSet, contentType: document.contentType,
                 advancedPanel: document.querySelector ("[data-panel=advanced]") !== null })
)js";

// Opens the About panel from the maker's logo and answers the addresses its two links would open, once it shows.
constexpr const char* readAboutLinks = R"js(
(function () {
    const links = [...document.querySelectorAll ("[role=dialog] [data-href]")].map ((link) => link.dataset.href);
    if (links.length === 0)
        document.querySelector ("[aria-label='About Halvorne']").click();
    return JSON.stringify (links);
})()
)js";

// Escape, as a key press sends it to the page: the About panel closes and the advanced panel stays.
constexpr const char* closeAbout = R"js(
(function () {
    if (document.querySelector ("[role=dialog]") !== null)
        document.body.dispatchEvent (new KeyboardEvent ("keydown", { key: "Escape", bubbles: true }));
    return JSON.stringify ({ closed: document.querySelector ("[role=dialog]") === null,
                             advancedPanel: document.querySelector ("[data-panel=advanced]") !== null });
})()
)js";

// How the reopened page lays its stage out, and where the mix slider tells its pointer handling it is (the
// rectangle corrected for the stage's zoom).
constexpr const char* readStage = R"js(
(function () {
    const layer = document.querySelector ("[data-stage-layer=content]");
    const mix = document.querySelector ("[data-hv-control=mix] [data-orientation=horizontal]").getBoundingClientRect();
    return JSON.stringify ({ advancedPanel: document.querySelector ("[data-panel=advanced]") !== null,
                             innerWidth: innerWidth, innerHeight: innerHeight, zoom: getComputedStyle (layer).zoom,
                             transform: getComputedStyle (layer).transform,
                             measuredWidth: layer.getBoundingClientRect().width, mixSliderLeft: mix.left,
                             mixSliderWidth: mix.width });
})()
)js";

// The width a host would have saved with the project, and the window it gives at the advanced design height.
constexpr int savedWidth = 1250;
constexpr int savedAdvancedHeight = 992;
// The mix slider's track on the design stage: the mix row (259.5 wide) is centred on x 500, and the track starts
// after the label and a gap.
constexpr double mixSliderLeft = 500.0 - 259.5 / 2.0 + 40.0 + 14.0, mixSliderWidth = 145.5;

class EditorEndToEnd final : public EditorTestApp
{
public:
    const juce::String getApplicationName() override { return "lumaveil-editor-e2e"; }

    void initialise (const juce::String& commandLine) override
    {
        const auto args = juce::StringArray::fromTokens (commandLine, true);
        outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0].unquoted());
        outputFolder.createDirectory();
        measuringCost = args.contains ("--background-cost");

        processor = std::make_unique<LumaveilProcessor>();
        openedAtMs = juce::Time::getMillisecondCounterHiRes();
        openedAtWallMs = (double) juce::Time::currentTimeMillis();
        editor = dynamic_cast<LumaveilEditor*> (processor->createEditorIfNeeded());
        if (editor == nullptr)
            return finish ("the processor made no LumaveilEditor");

        window = std::make_unique<juce::DocumentWindow> ("LUMAVEIL", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (editor, true);
        window->setTopLeftPosition (20, 20);
        window->setVisible (true);

        step = [this] { probePaint ("editor", [this] { measuringCost ? startCostRun() : moveFromPage(); }); };
        startTimer (pollMs);
    }

private:
    void beforeClosing() override { player.reset(); }

    void timerCallback() override
    {
        if (juce::Time::getMillisecondCounterHiRes() - openedAtMs > (measuringCost ? costTimeoutMs : timeoutMs))
            return finish ("timed out: " + progress);
        if (! waitingForScript && step)
            step();
    }

    void evaluate (const juce::String& script, std::function<void (const juce::String&)> onResult)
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

    void probePaint (const char* what, std::function<void()> next)
    {
        evaluate (paintProbe, [this, what, next] (const juce::String& json)
        {
            const auto times = juce::JSON::parse (json);
            progress = "waiting for the page to paint (so far: " + json + ")";
            if (times["fontError"])
                return finish ("a font of the page failed to load");
            if ((juce::int64) times["loaded"] <= 0)
                return;
            const auto since = [this] (const juce::var& stampMs) { return (double) (juce::int64) stampMs - openedAtWallMs; };
            std::printf ("time from opening the %s to the page's first paint: %.0f ms "
                         "(painted with its fonts and images loaded: %.0f ms)\n",
                         what, since (times["painted"]), since (times["loaded"]));
            std::printf ("page timeline from opening the %s: document requested %.0f ms, parsed %.0f ms, "
                         "controls built %.0f ms\n",
                         what, since (times["requested"]), since (times["parsed"]), since (times["built"]));
            step = next;
        });
    }

    float parameterValue (const char* id) const
    {
        return processor->getValueTreeState().getRawParameterValue (id)->load();
    }

    void moveFromPage()
    {
        progress = "moving drive from the page";
        evaluate (wheelDrive, [this] (const juce::String&)
        {
            step = [this]
            {
                if (std::abs (parameterValue ("drive") - 0.21f) > 1.0e-4f)
                    return;
                std::printf ("the page moved drive to %.3f\n", parameterValue ("drive"));
                processor->getValueTreeState().getParameter ("input_gain")->setValueNotifyingHost (0.0f);
                step = [this] { readTextsFromProcessor(); };
            };
        });
    }

    void readTextsFromProcessor()
    {
        progress = "waiting for the page to show the processor's input gain";
        evaluate (readPageTexts, [this] (const juce::String& json)
        {
            const auto texts = juce::JSON::parse (json);
            if (texts["inputGain"].toString() != juce::String::fromUTF8 ("-\u221e dB"))
                return;
            std::printf ("page texts: %s\n", json.toRawUTF8());
            if (texts["charset"].toString() != "UTF-8" || texts["drive"].toString() != "21%")
                return finish ("the page decoded its texts wrongly: " + json);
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
            if (! answers["advancedPanel"] || editor->getWidth() != 1000 || editor->getHeight() != 794)
                return finish ("the advanced panel did not open at the advanced design height: "
                               + editor->getBounds().toString());

            step = [this] { checkAboutLinks(); };
        });
    }

    void checkAboutLinks()
    {
        progress = "waiting for the About panel";
        evaluate (readAboutLinks, [this] (const juce::String& json)
        {
            const auto links = juce::JSON::parse (json);
            if (links.size() == 0)
                return;
            std::printf ("About panel links: %s\n", json.toRawUTF8());
            for (const auto& link : *links.getArray())
                if (! isAllowedExternalLink (link.toString()))
                    return finish ("the plug-in would not open the About panel's link " + link.toString());
            step = [this]
            {
                evaluate (closeAbout, [this] (const juce::String& closed)
                {
                    const auto page = juce::JSON::parse (closed);
                    if (! page["closed"])
                        return;
                    if (! page["advancedPanel"] || ! processor->advancedOpen.load())
                        return finish ("Escape on the About panel closed the advanced panel too");
                    step = [this]
                    {
                        waitForBackground ([this]
                        {
                            juce::Timer::callAfterDelay (700, [this]
                            {
                                printResourceFigures();
                                if (takeScreenshot ("editor.png"))
                                    reopenEditor();
                            });
                        });
                    };
                });
            };
        });
    }

    // Waits until the background's canvas has drawn its first frame, where the web view has WebGL2.
    void waitForBackground (std::function<void()> then)
    {
        progress = "waiting for the animated background";
        evaluate (readBackground, [this, then] (const juce::String& json)
        {
            const auto background = juce::JSON::parse (json);
            const bool webgl2 = background["webgl2"];
            const bool sized = (int) background["width"] != 300 || (int) background["height"] != 150;
            if (webgl2 && background["canvas"] && ! sized)
                return;
            if (! background["canvas"])
                std::printf ("background: the page has no animated background\n");
            else if (webgl2)
                std::printf ("background: running (WebGL2), canvas %d x %d\n", (int) background["width"], (int) background["height"]);
            else
                std::printf ("background: no WebGL2 in the web view, the painted layer alone\n");
            step = nullptr;
            then();
        });
    }

    enum class WindowState { shown, hidden, minimised };

    struct CostScenario
    {
        juce::String label;
        int width;
        WindowState window;
        juce::String drawMode;
    };

    void startCostRun()
    {
        player = std::make_unique<TestSignalPlayer> (*processor);
        player->startThread (juce::Thread::Priority::high);
        using enum WindowState;
        scenarios = { { "1000 x 494, visible", 1000, shown, "full" },
                      { "2000 x 988, visible", 2000, shown, "full" },
                      { "1000 x 494, window hidden", 1000, hidden, "full" },
                      { "1000 x 494, window minimised", 1000, minimised, "full" },
                      { "1000 x 494, page told it is hidden", 1000, shown, "hidden" },
                      { "1000 x 494, update pass only", 1000, shown, "update" },
                      { "1000 x 494, display pass only", 1000, shown, "display" },
                      { "1000 x 494, no background drawing", 1000, shown, "none" } };
        step = [this] { waitForBackground ([this] { step = [this] { measureNextScenario(); }; }); };
    }

    void measureNextScenario()
    {
        step = nullptr;
        if (nextScenario >= scenarios.size())
            return finish ({});
        const auto scenario = scenarios[nextScenario++];
        progress = "measuring the background's cost: " + scenario.label;
        // A minimised window comes back when it is mapped again (the framework cannot restore one on Linux).
        window->setVisible (false);
        window->setVisible (true);
        editor->setSize (scenario.width, juce::roundToInt (scenario.width * 0.494));
        window->setVisible (scenario.window != WindowState::hidden);
        // The window manager takes a window that has just been mapped a moment later; asked to minimise it before
        // then, it may not.
        if (scenario.window == WindowState::minimised)
            juce::Timer::callAfterDelay (500, [this] { window->setMinimised (true); });
        evaluate (juce::String (setDrawMode) + "(\"" + scenario.drawMode + "\")", [this, scenario] (const juce::String&)
        {
            juce::Timer::callAfterDelay (costSettleMs, [this, scenario]
            {
                evaluate ("String (window.__lvDraws)", [this, scenario] (const juce::String& drawsBefore)
                {
                    const auto before = DescendantCpu::sample();
                    juce::Timer::callAfterDelay (costMeasureMs, [this, scenario, before, drawsBefore]
                    {
                        const auto usage = DescendantCpu::usage (before, DescendantCpu::sample(), costMeasureMs / 1000.0);
                        evaluate ("window.__lvDraws + ' ' + document.visibilityState", [this, scenario, usage, drawsBefore] (const juce::String& after)
                        {
                            const auto framesPerSecond = (after.getIntValue() - drawsBefore.getIntValue()) / 2.0
                                                         / (costMeasureMs / 1000.0);
                            std::printf ("background cost, %s: %s; %.1f frames drawn a second, page %s\n", scenario.label.toRawUTF8(),
                                         usage.toRawUTF8(), framesPerSecond, after.fromFirstOccurrenceOf (" ", false, false).toRawUTF8());
                            std::fflush (stdout);
                            step = [this] { measureNextScenario(); };
                        });
                    });
                });
            });
        });
    }

    // Closes the editor and opens a new one, as a host does for a project saved with the advanced panel open at a
    // width of its own.
    void reopenEditor()
    {
        window->clearContentComponent();
        deleteEditor();
        processor->editorWidth = savedWidth;

        openedAtWallMs = (double) juce::Time::currentTimeMillis();
        editor = dynamic_cast<LumaveilEditor*> (processor->createEditorIfNeeded());
        window->setContentNonOwned (editor, true);
        std::printf ("reopened editor at %s\n", editor->getBounds().toString().toRawUTF8());
        if (editor->getWidth() != savedWidth || editor->getHeight() != savedAdvancedHeight)
            return finish ("the editor did not reopen at the saved width with the advanced panel's height");
        step = [this] { probePaint ("reopened editor", [this] { checkReopenedPage(); }); };
    }

    void checkReopenedPage()
    {
        progress = "waiting for the reopened page's advanced panel";
        evaluate (readStage, [this] (const juce::String& json)
        {
            const auto stage = juce::JSON::parse (json);
            if (! stage["advancedPanel"])
                return;
            std::printf ("reopened page's stage: %s\n", json.toRawUTF8());
            if ((int) stage["innerWidth"] != savedWidth || editor->getWidth() != savedWidth
                || editor->getHeight() != savedAdvancedHeight)
                return finish ("the reopened page does not fill the saved size: " + editor->getBounds().toString());
            const double scale = savedWidth / 1000.0;
            if (std::abs ((double) stage["mixSliderLeft"] - mixSliderLeft * scale) > 1.0
                || std::abs ((double) stage["mixSliderWidth"] - mixSliderWidth * scale) > 1.0)
                return finish ("the mix slider would map the pointer to the wrong place at scale 1.25");
            step = nullptr;
            juce::Timer::callAfterDelay (500, [this]
            {
                if (takeScreenshot ("editor-reopened.png"))
                    finish ({});
            });
        });
    }

    // The sizes of the archive's files, and the resident memory of the browser's web content processes.
    void printResourceFigures()
    {
        auto& archive = WebAssetArchive::instance();
        archive.open();
        juce::int64 total = 0;
        juce::StringArray files;
        for (int i = 0; archive.isValid() && i < archive.getZipFile()->getNumEntries(); ++i)
            if (const auto* entry = archive.getZipFile()->getEntry (i); entry != nullptr && entry->uncompressedSize > 0)
            {
                total += entry->uncompressedSize;
                files.add (entry->filename + " " + juce::String (entry->uncompressedSize));
            }
        std::printf ("page archive: %lld bytes in %d files (%s)\n", (long long) total, files.size(),
                     files.joinIntoString (", ").toRawUTF8());
        std::printf ("web process memory: %lld kB resident\n", (long long) webProcessResidentKb());
    }

    // Sums VmRSS over this process's descendants that are WebKit web content processes.
    static juce::int64 webProcessResidentKb()
    {
        juce::int64 kb = 0;
        for (const auto& [pid, process] : DescendantCpu::sample())
            if (process.name.startsWith ("WebKitWebProces"))
                kb += juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString()
                          .fromFirstOccurrenceOf ("VmRSS:", false, false).getLargeIntValue();
        return kb;
    }

    bool takeScreenshot (const char* name)
    {
        const auto png = outputFolder.getChildFile (name);
        png.deleteFile();
        juce::ChildProcess import;
        if (! import.start (juce::StringArray { "import", "-window", "root", png.getFullPathName() })
            || ! import.waitForProcessToFinish (30000) || ! png.existsAsFile())
        {
            finish (juce::String ("no screenshot ") + name);
            return false;
        }
        std::printf ("screenshot: %s\n", png.getFullPathName().toRawUTF8());
        return true;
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
    bool measuringCost = false;
    std::vector<CostScenario> scenarios;
    size_t nextScenario = 0;
    std::unique_ptr<TestSignalPlayer> player;
    double openedAtMs = 0.0, openedAtWallMs = 0.0;
    std::function<void()> step;
    bool waitingForScript = false;
    juce::String progress;
};
} // namespace

START_JUCE_APPLICATION (EditorEndToEnd)
