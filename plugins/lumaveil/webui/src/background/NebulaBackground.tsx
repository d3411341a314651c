import { useEffect, useRef } from "react";
import { sliderState } from "../bridge/sliders";
import { useGraphics } from "../graphics/useGraphics";
import { useJuceMeters } from "../hooks/useJuceMeters";
import { useRectToViewport } from "../stage/StageScale";
import { startNebula } from "./startNebula";

// The flowing glow that the audio drives: a dye simulation on the graphics processor, on a canvas filling its layer.
export function NebulaBackground() {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const graphics = useGraphics();
  const meters = useJuceMeters();
  const rectFactor = useRectToViewport();
  const latest = useRef({ meters, rectFactor });
  latest.current = { meters, rectFactor };

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return;
    const derez = sliderState("derez");
    return startNebula(canvas, {
      meters: () => latest.current.meters,
      derez: () => derez.getNormalisedValue(),
      rectFactor: () => latest.current.rectFactor,
      settings: graphics,
    });
  }, [graphics]);

  return <canvas ref={canvasRef} className="absolute inset-0 block h-full w-full" data-nebula="" />;
}
