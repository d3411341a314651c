import { useEffect, useState } from "react";
import { BackgroundHost } from "./background/BackgroundHost";
import { emitToBackend, getInitialisationData } from "./bridge/backend";
import { FooterReadoutProvider } from "./controls/Footer";
import { GraphicsProvider } from "./graphics/GraphicsProvider";
import { DESIGN_H_EXPANDED, DESIGN_W, PRESET_WHITE, TITLEBAR_PX, designHeightFor } from "./layout/tables";
import { AdvancedPanel } from "./panels/AdvancedPanel";
import { MainCanonical } from "./panels/MainCanonical";
import { PresetSelector } from "./presets/PresetSelector";
import { SignalFlowPopup } from "./rack/SignalFlowPopup";
import { AboutPanel } from "./shell/AboutPanel";
import { VariantProvider } from "./shell/VariantProvider";
import { ScaledStage } from "./stage/ScaledStage";

// The page's display metrics, for the plug-in's diagnostics.
function displayReport(): string {
  const { screen } = window;
  return JSON.stringify({
    dpr: window.devicePixelRatio,
    ...(screen?.width ? { screenW: screen.width, screenH: screen.height } : {}),
    innerW: window.innerWidth,
    innerH: window.innerHeight,
    systemDpr: getInitialisationData("systemDpr"),
  });
}

// The stage's background: the page's background colour under the animated background. Drawn at the advanced
// height always, so that opening the panel does not move it.
const STAGE_BACKGROUND = (
  <div className="relative" style={{ width: DESIGN_W, height: DESIGN_H_EXPANDED, background: "var(--bg)" }}>
    <BackgroundHost />
  </div>
);

const PRESET_BROWSER = <PresetSelector textSize={TITLEBAR_PX} nameColor={PRESET_WHITE} arrowColor={PRESET_WHITE} />;
const signalFlowPopup = (close: () => void) => <SignalFlowPopup onClose={close} />;

export function App() {
  const [advancedOpen, setAdvancedOpen] = useState(() => getInitialisationData("advancedOpen") === true);
  const [aboutOpen, setAboutOpen] = useState(false);
  const designHeight = designHeightFor(advancedOpen);

  useEffect(() => emitToBackend("logDpr", displayReport()), []);

  // The window takes the aspect of the stage.
  useEffect(() => emitToBackend("setEditorDesignHeight", designHeight), [designHeight]);

  // Escape closes the advanced panel. Open popups (the About panel among them) take it first and close themselves.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape" && advancedOpen) setAdvancedOpen(false);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [advancedOpen]);

  return (
    <VariantProvider>
      <GraphicsProvider>
        <ScaledStage designHeight={designHeight} background={STAGE_BACKGROUND}>
          <FooterReadoutProvider>
            <MainCanonical
              advancedOpen={advancedOpen}
              onToggleAdvanced={() => setAdvancedOpen(!advancedOpen)}
              onOpenAbout={() => setAboutOpen(true)}
              presetBrowser={PRESET_BROWSER}
            />
            {advancedOpen && <AdvancedPanel signalFlowPopup={signalFlowPopup} />}
            {aboutOpen && <AboutPanel designHeight={designHeight} onClose={() => setAboutOpen(false)} />}
          </FooterReadoutProvider>
        </ScaledStage>
      </GraphicsProvider>
    </VariantProvider>
  );
}
