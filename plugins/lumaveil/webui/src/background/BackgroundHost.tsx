import { DESIGN_H_EXPANDED } from "../layout/tables";
import { useStageHeight } from "../stage/StageScale";
import { LumaveilBackground } from "./LumaveilBackground";
import { NebulaBackground } from "./NebulaBackground";

// The page's two-layer background: the painted still, and over it the glow, blended as an overlay. Both are laid
// out at the advanced height, so that opening the panel moves neither; the glow's canvas covers only the part of
// it that the stage shows, since everything under and over the canvas is painted again with each of its frames.
export function BackgroundHost() {
  const shownHeight = Math.min(useStageHeight(), DESIGN_H_EXPANDED);
  return (
    <div aria-hidden className="pointer-events-none absolute inset-0" data-background-host="">
      <LumaveilBackground />
      <div className="absolute inset-x-0 top-0" style={{ height: shownHeight, mixBlendMode: "overlay" }}>
        <NebulaBackground shownShare={shownHeight / DESIGN_H_EXPANDED} />
      </div>
    </div>
  );
}
