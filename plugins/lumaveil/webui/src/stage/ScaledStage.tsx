import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { CSSProperties, ReactNode } from "react";
import { DESIGN_W } from "../layout/tables";
import { IS_WEBKIT } from "../lib/isWebkit";
import { StageScaleContext } from "./StageScale";

// While the window's width is changing the stage is scaled by a transform, which follows a drag smoothly; once the
// width has rested this long it is zoomed again, which lays text and lines out crisply at the new size.
const SETTLE_MS = 180;

const stageScaleNow = () => window.innerWidth / DESIGN_W;

function useWindowScale() {
  const [scale, setScale] = useState(stageScaleNow);
  const [settling, setSettling] = useState(false);

  useEffect(() => {
    let width = window.innerWidth;
    let timer: number | undefined;
    const onResize = () => {
      setScale(stageScaleNow());
      if (window.innerWidth === width) return;
      width = window.innerWidth;
      setSettling(true);
      window.clearTimeout(timer);
      timer = window.setTimeout(() => setSettling(false), SETTLE_MS);
    };
    // The window may have changed between the first render and now.
    onResize();
    window.addEventListener("resize", onResize);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener("resize", onResize);
    };
  }, []);

  return { scale, settling };
}

// The design stage: a background layer and a content layer, each 1000 design pixels wide and `designHeight` high,
// fixed at the window's top-left and scaled to the window's width. Provides the scale and the factor that corrects
// rectangles measured inside the stage.
export function ScaledStage({ designHeight, background, children }: { designHeight: number; background: ReactNode; children: ReactNode }) {
  const { scale, settling } = useWindowScale();
  const transformed = settling || (IS_WEBKIT && scale < 1);
  const content = useRef<HTMLDivElement>(null);
  const [rectFactor, setRectFactor] = useState(1);

  // Engines differ in whether rectangles measured inside a zoomed element are zoomed too: compare what the
  // content layer measures with what it covers.
  useLayoutEffect(() => {
    const measured = content.current?.getBoundingClientRect().width ?? 0;
    if (!(measured > 0)) return;
    const factor = (DESIGN_W * scale) / measured;
    setRectFactor(Math.abs(factor - 1) <= 0.001 ? 1 : factor);
  }, [scale, settling, transformed, designHeight]);

  const layer: CSSProperties = {
    position: "fixed",
    left: 0,
    top: 0,
    width: DESIGN_W,
    height: designHeight,
    ...(transformed ? { transform: `scale(${scale})`, transformOrigin: "0 0" } : { zoom: scale }),
  };
  const value = useMemo(() => ({ scale, rectFactor, designHeight }), [scale, rectFactor, designHeight]);

  return (
    <StageScaleContext.Provider value={value}>
      <div data-stage-layer="background" aria-hidden="true" className="pointer-events-none overflow-hidden" style={layer}>
        {background}
      </div>
      <div ref={content} data-stage-layer="content" style={layer}>
        {children}
      </div>
    </StageScaleContext.Provider>
  );
}
