import { getInitialisationData } from "../bridge/backend";
import { LUMAVEIL, MAKER_LOGO } from "../artwork/marks";
import { Bloom } from "../drawing/Bloom";
import { Wordmark } from "../drawing/Wordmark";
import { BADGE_GAP, BRAND_PX, BRAND_SHIFT, DESIGN_W, HEADER_BAND_PX, HEADER_PAD_X, LOGO_PX, LOGO_SHIFT, Z } from "../layout/tables";
import { HIGHLIGHT, ts } from "../theme";

// Design tweaks of the marks' places, read from CSS custom properties when a theme sets them.
const shift = (x: number, y: number, xVar: string, yVar: string) =>
  `translate(calc(${x}px + var(${xVar}, 0px)), calc(${y}px + var(${yVar}, 0px)))`;

// The header band: the wordmark (with the "Testing" badge on test builds) on the left and the maker's logo, which
// opens the About panel, on the right. The preset browser sits in its middle on a layer of its own.
export function HeaderBand({ onOpenAbout }: { onOpenAbout: () => void }) {
  const testing = (getInitialisationData("buildChannel") ?? "stable") === "testing";
  return (
    <header
      className="pointer-events-none absolute left-0 top-0 flex items-center justify-between text-white"
      style={{ width: DESIGN_W, height: HEADER_BAND_PX, padding: `0 ${HEADER_PAD_X}px`, zIndex: Z.header }}
    >
      <div className="flex items-center" style={{ gap: BADGE_GAP }}>
        <span className="inline-block" style={{ transform: shift(BRAND_SHIFT.x, BRAND_SHIFT.y, "--lv-logo-x", "--lv-logo-y") }}>
          <Bloom>
            <Wordmark mark={LUMAVEIL} height={BRAND_PX} />
          </Bloom>
        </span>
        {testing && (
          <Bloom>
            <span
              data-hv-badge=""
              className="inline-block rounded-full uppercase"
              style={{ border: `1px solid ${HIGHLIGHT}`, color: HIGHLIGHT, letterSpacing: "0.2em", fontSize: ts(11), padding: "2px 8px", lineHeight: 1 }}
            >
              Testing
            </span>
          </Bloom>
        )}
      </div>
      <button
        type="button"
        aria-label="About Halvorne"
        className="pointer-events-auto cursor-pointer border-0 bg-transparent p-0"
        style={{ transform: shift(LOGO_SHIFT.x, LOGO_SHIFT.y, "--hv-logo-x", "--hv-logo-y") }}
        onClick={onOpenAbout}
      >
        <Bloom>
          <img src={MAKER_LOGO.src} alt={MAKER_LOGO.alt} draggable={false} className="block" style={{ height: LOGO_PX, width: (LOGO_PX * MAKER_LOGO.width) / MAKER_LOGO.height }} />
        </Bloom>
      </button>
    </header>
  );
}
