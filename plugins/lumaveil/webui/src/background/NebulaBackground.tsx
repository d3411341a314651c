import { useEffect, useRef } from "react";
import { sliderState } from "../bridge/sliders";
import { useGraphics } from "../graphics/useGraphics";
import { afterNextFrames } from "../lib/afterNextFrames";
import { IS_SOFTWARE_COMPOSITED } from "../lib/isWebkit";
import { useJuceMeters } from "../hooks/useJuceMeters";
import { useRectToViewport } from "../stage/StageScale";
import { SOFTWARE_FRAME_MS, softwareFrameDue } from "../lib/softwareFrames";
import { SOFTWARE_CANVAS_SCALE, THROTTLED_FRAME_MS } from "./nebulaConstants";
import { startNebula } from "./startNebula";

const START_DELAY_MS = 250;

// The flowing glow that the audio drives: a dye simulation on the graphics processor, on a canvas filling its layer,
// which shows the top `shownShare` of the glow's height.
export function NebulaBackground({ shownShare = 1 }: { shownShare?: number }) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const graphics = useGraphics();
  const meters = useJuceMeters();
  const rectFactor = useRectToViewport();
  const latest = useRef({ meters, rectFactor, shownShare });
  latest.current = { meters, rectFactor, shownShare };

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return;
    const derez = sliderState("derez");
    let stop: (() => void) | undefined;
    // Making the context and compiling its programs takes tens of milliseconds on a software renderer: not while
    // the page paints its first frames. The glow fades in from black, so the later start does not show.
    const cancel = afterNextFrames(() => {
      stop = startNebula(canvas, {
        meters: () => latest.current.meters,
        derez: () => derez.getNormalisedValue(),
        rectFactor: () => latest.current.rectFactor,
        shownShare: () => latest.current.shownShare,
        settings: graphics,
        canvasScale: IS_SOFTWARE_COMPOSITED ? SOFTWARE_CANVAS_SCALE : 1,
        throttledMs: IS_SOFTWARE_COMPOSITED ? SOFTWARE_FRAME_MS : THROTTLED_FRAME_MS,
        frameDue: IS_SOFTWARE_COMPOSITED ? softwareFrameDue : undefined,
      });
    }, START_DELAY_MS);
    return () => {
      cancel();
      stop?.();
    };
  }, [graphics]);

  return <canvas ref={canvasRef} className="absolute inset-0 block h-full w-full" data-nebula="" />;
}
