import type { GraphicsSettings } from "../graphics/graphicsSettings";
import type { Meters } from "../hooks/useJuceMeters";
import { DYE_READ_SCALE, DYE_WRITE_SCALE } from "./nebulaConstants";
import { clearCanvas, createDyeTargets, createNebulaPrograms, disposeDyeTargets, disposeNebulaPrograms, drawDisplay, drawUpdate } from "./nebulaGl";
import type { DyeTarget, NebulaPrograms } from "./nebulaGl";
import { canvasMetrics, ditherLevels, frameScale, initialNebulaState, stepNebula } from "./nebulaMath";

export interface NebulaInputs {
  meters(): Meters;
  /** The `derez` relay's normalised value. */
  derez(): number;
  /** Corrects the canvas's measured rectangle for the stage's scaling. */
  rectFactor(): number;
  /** The share of the glow's height, from its top, that the canvas shows. */
  shownShare(): number;
  settings: Readonly<GraphicsSettings>;
  /** Canvas pixels per device pixel, at most 1. */
  canvasScale: number;
  /** The shortest time between drawn frames while throttled. */
  throttledMs: number;
  /** Whether a display frame may be drawn at all, when the page's animations share their frames. */
  frameDue?: (now: number) => boolean;
}

// WebGL2 is there or not for the whole page: say so once.
let warnedUnavailable = false;

// Runs the dye simulation on a canvas until the function it returns is called. Without WebGL2, or when its
// programs cannot be made, it draws nothing (the painted layer shows alone); without dye targets it keeps the
// canvas transparent.
export function startNebula(canvas: HTMLCanvasElement, inputs: NebulaInputs): () => void {
  const gl = canvas.getContext("webgl2", { antialias: false, alpha: true, premultipliedAlpha: true, depth: false, stencil: false });
  if (!gl) {
    if (!warnedUnavailable) console.warn("[NebulaBackground] WebGL2 unavailable");
    warnedUnavailable = true;
    return () => {};
  }

  let programs: NebulaPrograms;
  try {
    programs = createNebulaPrograms(gl);
  } catch (error) {
    console.error("[NebulaBackground] setup failed:", error);
    return () => {};
  }
  let targets: [DyeTarget, DyeTarget] | null = null;
  try {
    targets = createDyeTargets(gl);
  } catch (error) {
    console.error("[NebulaBackground] FBO build failed", error);
  }

  const { settings, canvasScale, throttledMs } = inputs;
  const state = initialNebulaState();
  const bands = new Float32Array(state.bands.length);
  const startedAt = performance.now();
  let lastDrawn: number | null = null;
  let frameRequest = 0;
  let sizeCheckDue = true;
  let cell = 2;
  let shownShare = inputs.shownShare();
  let pixelated = false;

  const checkSize = () => {
    sizeCheckDue = false;
    const rect = canvas.getBoundingClientRect();
    const factor = inputs.rectFactor();
    const metrics = canvasMetrics(rect.width * factor, rect.height * factor, window.devicePixelRatio, settings.dprCap, canvasScale);
    if (canvas.width !== metrics.width) canvas.width = metrics.width;
    if (canvas.height !== metrics.height) canvas.height = metrics.height;
    cell = metrics.cell;
  };

  // A canvas drawn at a lower resolution keeps the dither's cells sharp on screen.
  const showPixelated = (dithered: boolean) => {
    const wanted = dithered && canvasScale < 1;
    if (wanted === pixelated) return;
    pixelated = wanted;
    canvas.style.imageRendering = wanted ? "pixelated" : "";
  };

  const frame = (now: number) => {
    frameRequest = requestAnimationFrame(frame);
    if (inputs.frameDue && !inputs.frameDue(now)) return;
    const k = frameScale(now, lastDrawn, settings.bgFpsThrottle, throttledMs);
    if (k === null) return;
    lastDrawn = now;
    if (inputs.shownShare() !== shownShare) {
      shownShare = inputs.shownShare();
      sizeCheckDue = true;
    }
    if (!targets) {
      if (sizeCheckDue) checkSize();
      clearCanvas(gl, canvas.width, canvas.height);
      return;
    }

    stepNebula(state, inputs.meters(), inputs.derez(), k, settings);
    bands.set(state.bands);
    const [read, write] = targets;
    drawUpdate(gl, programs, read, write, {
      time: (now - startedAt) / 1000,
      curlScale: 2 * settings.nebulaCurlScale,
      dissipation: settings.nebulaDissipation,
      inject: settings.nebulaInject,
      bass: state.bass * settings.lowImpact,
      bands,
      vortex: state.vortex,
      readScale: DYE_READ_SCALE,
      writeScale: DYE_WRITE_SCALE,
      frameScale: k,
    });
    if (sizeCheckDue) checkSize();
    const levels = ditherLevels(state.dither);
    showPixelated(levels > 0);
    drawDisplay(gl, programs, write, canvas.width, canvas.height, {
      high: state.high * settings.highImpact,
      readScale: DYE_READ_SCALE,
      levels,
      cell,
      shownShare,
    });
    targets = [write, read];
  };

  const run = () => {
    if (frameRequest === 0 && document.visibilityState !== "hidden") frameRequest = requestAnimationFrame(frame);
  };
  const stop = () => {
    cancelAnimationFrame(frameRequest);
    frameRequest = 0;
  };

  // A hidden page draws nothing; the first frame after it shows again counts as a reference frame.
  const onVisibility = () => {
    if (document.visibilityState === "hidden") {
      stop();
      lastDrawn = null;
    } else {
      sizeCheckDue = true;
      run();
    }
  };
  const onResize = () => {
    sizeCheckDue = true;
  };

  document.addEventListener("visibilitychange", onVisibility);
  window.addEventListener("resize", onResize);
  run();

  return () => {
    stop();
    document.removeEventListener("visibilitychange", onVisibility);
    window.removeEventListener("resize", onResize);
    if (targets) disposeDyeTargets(gl, targets);
    disposeNebulaPrograms(gl, programs);
  };
}
