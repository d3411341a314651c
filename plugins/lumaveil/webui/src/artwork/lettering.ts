// Geometric capitals drawn as filled outlines (SVG path data, y downwards), for the page's own wordmark and maker
// logo. Every part of a letter is a closed shape wound clockwise, so overlapping parts fill as one; counters are
// wound the other way.

export interface Lettering {
  // y of the baseline and height of the capitals, in the drawing's units
  baseline: number;
  capHeight: number;
  // thickness of a stroke, measured across it
  stem: number;
}

type Point = readonly [number, number];

const n = (v: number) => String(Math.round(v * 10) / 10);
const polygon = (points: readonly Point[]) => `M${points.map(([x, y]) => `${n(x)} ${n(y)}`).join("L")}Z`;
const rect = (x: number, y: number, w: number, h: number) => polygon([[x, y], [x + w, y], [x + w, y + h], [x, y + h]]);

// The horizontal width of a stroke of thickness `stem` whose centre line climbs `rise` over a run of `run`.
const slantedWidth = (stem: number, run: number, rise: number) => (stem * Math.hypot(run, rise)) / rise;

// A slanted stroke between two heights, given the left edges of its ends (top end first).
function slant(topLeftX: number, bottomLeftX: number, top: number, bottom: number, width: number) {
  return polygon([[topLeftX, top], [topLeftX + width, top], [bottomLeftX + width, bottom], [bottomLeftX, bottom]]);
}

// A slanted stroke from a corner of the letter's box to its middle at the other height, with ends cut level. The
// corner side is the outer side of the stroke.
function slantToMiddle(x: number, width: number, m: Lettering, from: "top" | "bottom", side: "left" | "right") {
  const top = m.baseline - m.capHeight;
  let w = m.stem;
  for (let i = 0; i < 3; ++i) w = slantedWidth(m.stem, width / 2 - w / 2, m.capHeight);
  const outer = side === "left" ? x : x + width - w;
  const middle = x + width / 2 - w / 2;
  return {
    path: from === "bottom" ? slant(middle, outer, top, m.baseline, w) : slant(outer, middle, top, m.baseline, w),
    // the centre line's x at a height, for crossbars
    centreAt: (y: number) => {
      const t = (m.baseline - y) / m.capHeight;
      const start = outer + w / 2, end = middle + w / 2;
      return from === "bottom" ? start + (end - start) * t : end + (start - end) * t;
    },
  };
}

// `open`: how far, in capital heights, each side's diagonal or open corner lets the neighbour come closer.
type Glyph = { width: (m: Lettering) => number; draw: (x: number, m: Lettering) => string; open?: readonly [number, number] };

const stem = (x: number, m: Lettering) => rect(x, m.baseline - m.capHeight, m.stem, m.capHeight);
const bar = (x: number, y: number, w: number, m: Lettering) => rect(x, y, w, m.stem);

// A ring or a U-shaped bowl: the outline of half-discs joined by straight sides.
function roundPath(x: number, m: Lettering, width: number, openTop: boolean) {
  const r = width / 2, ri = r - m.stem, top = m.baseline - m.capHeight;
  const low = m.baseline - r;
  if (openTop) {
    return (
      `M${n(x)} ${n(top)}V${n(low)}A${n(r)} ${n(r)} 0 0 0 ${n(x + width)} ${n(low)}V${n(top)}H${n(x + width - m.stem)}` +
      `V${n(low)}A${n(ri)} ${n(ri)} 0 0 1 ${n(x + m.stem)} ${n(low)}V${n(top)}Z`
    );
  }
  const high = top + r;
  const outer = `M${n(x)} ${n(high)}A${n(r)} ${n(r)} 0 0 1 ${n(x + width)} ${n(high)}V${n(low)}A${n(r)} ${n(r)} 0 0 1 ${n(x)} ${n(low)}Z`;
  const inner =
    `M${n(x + m.stem)} ${n(high)}V${n(low)}A${n(ri)} ${n(ri)} 0 0 0 ${n(x + width - m.stem)} ${n(low)}` +
    `V${n(high)}A${n(ri)} ${n(ri)} 0 0 0 ${n(x + m.stem)} ${n(high)}Z`;
  return outer + inner;
}

const GLYPHS: Record<string, Glyph> = {
  A: {
    open: [0.1, 0.1],
    width: (m) => 0.8 * m.capHeight,
    draw(x, m) {
      const w = 0.8 * m.capHeight;
      const left = slantToMiddle(x, w, m, "bottom", "left"), right = slantToMiddle(x, w, m, "bottom", "right");
      const barY = m.baseline - 0.3 * m.capHeight - m.stem / 2;
      const barX = left.centreAt(barY + m.stem);
      return left.path + right.path + bar(barX, barY, right.centreAt(barY + m.stem) - barX, m);
    },
  },
  E: {
    width: (m) => 0.5 * m.capHeight,
    draw(x, m) {
      const w = 0.5 * m.capHeight, top = m.baseline - m.capHeight;
      return stem(x, m) + bar(x, top, w, m) + bar(x, top + (m.capHeight - m.stem) / 2, 0.92 * w, m) + bar(x, m.baseline - m.stem, w, m);
    },
  },
  H: {
    width: (m) => 0.68 * m.capHeight,
    draw(x, m) {
      const w = 0.68 * m.capHeight;
      return stem(x, m) + stem(x + w - m.stem, m) + bar(x, m.baseline - (m.capHeight + m.stem) / 2, w, m);
    },
  },
  I: { width: (m) => m.stem, draw: (x, m) => stem(x, m) },
  L: {
    open: [0, 0.06],
    width: (m) => 0.5 * m.capHeight,
    draw: (x, m) => stem(x, m) + bar(x, m.baseline - m.stem, 0.5 * m.capHeight, m),
  },
  M: {
    width: (m) => 0.86 * m.capHeight,
    draw(x, m) {
      const w = 0.86 * m.capHeight;
      const inner = w - 2 * m.stem;
      return (
        stem(x, m) + stem(x + w - m.stem, m) +
        slantToMiddle(x + m.stem * 0.5, inner + m.stem, m, "top", "left").path +
        slantToMiddle(x + m.stem * 0.5, inner + m.stem, m, "top", "right").path
      );
    },
  },
  N: {
    width: (m) => 0.7 * m.capHeight,
    draw(x, m) {
      const w = 0.7 * m.capHeight, top = m.baseline - m.capHeight;
      const d = slantedWidth(m.stem, w - 2 * m.stem, m.capHeight);
      return stem(x, m) + stem(x + w - m.stem, m) + slant(x, x + w - d, top, m.baseline, d);
    },
  },
  O: { width: (m) => m.capHeight, draw: (x, m) => roundPath(x, m, m.capHeight, false) },
  R: {
    width: (m) => 0.6 * m.capHeight,
    draw(x, m) {
      const w = 0.6 * m.capHeight, top = m.baseline - m.capHeight;
      const r = 0.27 * m.capHeight, ri = r - m.stem, bottom = top + 2 * r;
      const bowl =
        `M${n(x)} ${n(top)}H${n(x + w - r)}A${n(r)} ${n(r)} 0 0 1 ${n(x + w - r)} ${n(bottom)}H${n(x)}Z` +
        `M${n(x + m.stem)} ${n(top + m.stem)}V${n(bottom - m.stem)}H${n(x + w - r)}` +
        `A${n(ri)} ${n(ri)} 0 0 0 ${n(x + w - r)} ${n(top + m.stem)}Z`;
      const legTopX = x + 0.42 * w;
      const d = slantedWidth(m.stem, w - legTopX + x - m.stem, m.baseline - bottom);
      return stem(x, m) + bowl + slant(legTopX, x + w - d, bottom - m.stem, m.baseline, d);
    },
  },
  U: { width: (m) => 0.68 * m.capHeight, draw: (x, m) => roundPath(x, m, 0.68 * m.capHeight, true) },
  V: {
    open: [0.1, 0.1],
    width: (m) => 0.8 * m.capHeight,
    draw(x, m) {
      const w = 0.8 * m.capHeight;
      return slantToMiddle(x, w, m, "top", "left").path + slantToMiddle(x, w, m, "top", "right").path;
    },
  },
};

// The outline of a word set from `left` to `right`, its letters spread over that width at an even optical spacing.
export function setWord(word: string, m: Lettering, left: number, right: number): string {
  const glyphs = [...word].map((ch) => {
    const glyph = GLYPHS[ch];
    if (!glyph) throw new Error(`no letter ${ch}`);
    return glyph;
  });
  const tighten = glyphs.slice(1).map((g, i) => ((glyphs[i]!.open?.[1] ?? 0) + (g.open?.[0] ?? 0)) * m.capHeight);
  const inked = glyphs.reduce((sum, g) => sum + g.width(m), 0);
  const gap = tighten.length > 0 ? (right - left - inked + tighten.reduce((a, b) => a + b, 0)) / tighten.length : 0;
  let x = left;
  return glyphs
    .map((g, i) => {
      const path = g.draw(x, m);
      x += g.width(m) + gap - (tighten[i] ?? 0);
      return path;
    })
    .join("");
}

// The maker's triangle: an upright ring of a triangle with a solid one inside, in a box, both shrunk about the
// outer triangle's inner centre.
export function triangleMark(x: number, y: number, w: number, h: number, ring: number): string {
  const outer: Point[] = [[x + w / 2, y], [x + w, y + h], [x, y + h]];
  const side = Math.hypot(w / 2, h);
  const perimeter = 2 * side + w;
  const inradius = (w * h) / perimeter;
  const centre: Point = [x + w / 2, y + h - inradius];
  const shrink = (k: number) => outer.map(([px, py]) => [centre[0] + (px - centre[0]) * k, centre[1] + (py - centre[1]) * k] as const);
  const counter = shrink((inradius - ring) / inradius).reverse();
  return polygon(outer) + polygon(counter) + polygon(shrink(0.34));
}
