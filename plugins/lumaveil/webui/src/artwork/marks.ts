import { setWord, triangleMark } from "./lettering";

// The product's wordmark and the maker's marks, drawn by the page itself.

export interface Mark {
  label: string;
  // units of the drawing per em; the mark is drawn one em high
  upem: number;
  width: number;
  baseline: number;
  capHeight: number;
  outline: string;
  // the soft light behind the letters: the region it covers and its blur, in the drawing's units
  glow: { x: number; y: number; width: number; height: number; blur: number; opacity: number };
}

const WORDMARK = { baseline: 856.5, capHeight: 744, stem: 62 };

export const LUMAVEIL: Mark = {
  label: "LUMAVEIL",
  upem: 1000,
  width: 4306,
  baseline: WORDMARK.baseline,
  capHeight: WORDMARK.capHeight,
  outline: setWord("LUMAVEIL", WORDMARK, 0, 4306),
  glow: { x: -407.02, y: -252.63, width: 4996.49, height: 1424.56, blur: 90, opacity: 0.4 },
};

const svgImage = (width: number, height: number, path: string) =>
  "data:image/svg+xml," +
  encodeURIComponent(`<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}"><path fill="#fff" d="${path}"/></svg>`);

// The maker's logo, white: its triangle and its name, 320 by 60.
export const MAKER_LOGO = {
  alt: "Halvorne",
  width: 320,
  height: 60,
  src: svgImage(
    320,
    60,
    triangleMark(0, 7, 58, 46, 5) + setWord("HALVORNE", { baseline: 43, capHeight: 26, stem: 3.2 }, 80, 320),
  ),
};

// The maker's triangle alone, 260 by 200, for masks.
export const TRIANGLE_MARK = { width: 260, height: 200, src: svgImage(260, 200, triangleMark(8, 8, 244, 184, 20)) };
