import { describe, expect, it } from "vitest";
import { LUMAVEIL, MAKER_LOGO, TRIANGLE_MARK } from "../../src/artwork/marks";
import { bloomShadow } from "../../src/drawing/Bloom";
import { markSnap } from "../../src/drawing/markSnap";

// The corners of a path's outline: every point it moves or draws to (arcs by their end points).
function corners(d: string): Array<[number, number]> {
  const tokens = d.match(/[MLHVAZ]|-?\d+(\.\d+)?/g)!;
  const points: Array<[number, number]> = [];
  let x = 0, y = 0, command = "";
  for (let i = 0; i < tokens.length; ) {
    if (/[A-Z]/.test(tokens[i]!)) command = tokens[i++]!;
    const next = () => Number(tokens[i++]);
    if (command === "M" || command === "L") [x, y] = [next(), next()];
    else if (command === "H") x = next();
    else if (command === "V") y = next();
    else if (command === "A") {
      i += 5;
      [x, y] = [next(), next()];
    } else continue;
    points.push([x, y]);
  }
  return points;
}

const extent = (d: string) => {
  const points = corners(d);
  const xs = points.map(([x]) => x), ys = points.map(([, y]) => y);
  return { left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys) };
};

const svgPath = (src: string) => decodeURIComponent(src.slice("data:image/svg+xml,".length)).match(/ d="([^"]+)"/)![1]!;

describe("the page's own artwork", () => {
  it("sets the wordmark across its whole width, from the baseline to the cap height", () => {
    const { left, right, top, bottom } = extent(LUMAVEIL.outline);
    expect(left).toBeCloseTo(0, 1);
    expect(right).toBeCloseTo(4306, 0);
    expect(bottom).toBeCloseTo(LUMAVEIL.baseline, 0);
    expect(top).toBeCloseTo(LUMAVEIL.baseline - LUMAVEIL.capHeight, 0);
  });

  it("keeps the maker's marks inside their boxes", () => {
    for (const { src, width, height } of [MAKER_LOGO, TRIANGLE_MARK]) {
      const box = extent(svgPath(src));
      expect(box.left).toBeGreaterThanOrEqual(0);
      expect(box.top).toBeGreaterThanOrEqual(0);
      expect(box.right).toBeLessThanOrEqual(width);
      expect(box.bottom).toBeLessThanOrEqual(height);
      expect(box.right - box.left).toBeGreaterThan(0.9 * width);
    }
  });
});

describe("the glow of the header's marks", () => {
  it("is three wide white shadows, and none when too faint or too small", () => {
    expect(bloomShadow(0.09, 40)).toBe(
      "0 0 14.00px rgba(255,255,255,0.076), 0 0 36.00px rgba(255,255,255,0.050), 0 0 80.00px rgba(255,255,255,0.027)",
    );
    expect(bloomShadow(0.009, 40)).toBe("none");
    expect(bloomShadow(0.09, 0.4)).toBe("none");
  });
});

describe("snapping the wordmark to device pixels", () => {
  it("puts baseline and cap line on whole pixels with a hairline stroke", () => {
    // 47.5 high at scale 1: the baseline at 10.3 + 40.684 goes down to 51, the cap line at 10.3 + 5.344 to 16.
    expect(markSnap(LUMAVEIL, 47.5, { left: 35.2, top: 10.30001, height: 47.5 }, 1, 1)).toEqual({
      strokeWidth: "10.611",
      transformOrigin: "0 40.68375px",
      transform: `translate(-0.2000px, 0.0162px) scale(1, ${(35 / 35.34).toFixed(6)})`,
    });
  });

  it("gives the same nudge whether the engine measures the zoomed stage in zoomed or in its own pixels", () => {
    const zoomed = markSnap(LUMAVEIL, 47.5, { left: 43.9, top: 12.7, height: 47.5 * 1.25 }, 1.25, 2);
    const own = markSnap(LUMAVEIL, 47.5, { left: 43.9 / 1.25, top: 12.7 / 1.25, height: 47.5 }, 1.25, 2);
    expect(own).toEqual(zoomed);
    // The shifts are less than a device pixel, in the mark's own pixels: 1 / (1.25 * 2) = 0.4.
    const [dx, dy] = zoomed.transform.match(/-?\d+\.\d+/g)!.map(Number);
    expect(Math.abs(dx!)).toBeLessThanOrEqual(0.2);
    expect(Math.abs(dy!)).toBeLessThanOrEqual(0.2);
    expect(zoomed.strokeWidth).toBe((504 / (47.5 * 2.5)).toFixed(3));
  });
});
