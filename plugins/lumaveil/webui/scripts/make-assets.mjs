// Makes the page's binary assets at build time, so that none of them is committed: the five Inter fonts, subset to
// the characters the page shows, and the two textures, painted by a seeded generator so that every build makes the
// same bytes. Skips the work when its inputs have not changed since the last run.
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import subsetFont from "subset-font";
import { generatedDir } from "./paths.mjs";
import { paintBackground, paintSandpaper, encodeJpeg } from "./textures.mjs";

// Debian's fonts-inter-variable: the roman and italic variable fonts, instanced here at each weight the page uses.
const fontSources = (process.env.LUMAVEIL_INTER_DIR ?? "/usr/share/fonts/truetype/inter-vf").replace(/\/$/, "");
const fonts = [
  { file: "Inter-Regular.ttf", source: "Inter-roman.var.ttf", wght: 400 },
  { file: "Inter-Italic.ttf", source: "Inter-italic.var.ttf", wght: 400 },
  { file: "Inter-Light.ttf", source: "Inter-roman.var.ttf", wght: 300 },
  { file: "Inter-LightItalic.ttf", source: "Inter-italic.var.ttf", wght: 300 },
  { file: "Inter-Bold.ttf", source: "Inter-roman.var.ttf", wght: 700 },
];

// Printable ASCII, the typographic marks of the page's texts and the Latin-1 letters of preset names.
const shownCharacters =
  String.fromCharCode(...Array.from({ length: 95 }, (_, i) => 32 + i)) +
  String.fromCharCode(...Array.from({ length: 64 }, (_, i) => 0xc0 + i)) +
  "…→←−∞—–·°×‘’“”•";

// The background keeps the design's 3:2. Measured in the editor (web process resident memory, load time): 1200 wide
// 217 MB, 1800 wide 222 MB, 2400 wide 236 MB, 3600 wide 262 MB with 0.3 s more to load; 1800 stays sharp up to
// the largest window (2000 wide) for a texture this soft.
const BACKGROUND_SIZE = { width: 1800, height: 1200 };
const SANDPAPER_SIZE = { width: 512, height: 341 };

const here = path.dirname(fileURLToPath(import.meta.url));

function inputsHash() {
  const hash = createHash("sha256");
  for (const script of ["make-assets.mjs", "textures.mjs"]) hash.update(fs.readFileSync(path.join(here, script)));
  for (const source of new Set(fonts.map((f) => f.source))) hash.update(fs.readFileSync(path.join(fontSources, source)));
  return hash.digest("hex");
}

async function makeFonts(folder) {
  fs.mkdirSync(folder, { recursive: true });
  for (const font of fonts) {
    const source = fs.readFileSync(path.join(fontSources, font.source));
    const subset = await subsetFont(source, shownCharacters, {
      targetFormat: "sfnt",
      variationAxes: { wght: font.wght },
      keepFeatures: ["kern", "liga", "calt", "tnum"],
    });
    fs.writeFileSync(path.join(folder, font.file), subset);
  }
}

function makeTextures(folder) {
  fs.mkdirSync(folder, { recursive: true });
  const { width, height } = BACKGROUND_SIZE;
  fs.writeFileSync(path.join(folder, "lumaveil-bg-paint.jpg"), encodeJpeg(paintBackground(width, height), 82));
  fs.writeFileSync(path.join(folder, "sandpaper.jpg"),
    encodeJpeg(paintSandpaper(SANDPAPER_SIZE.width, SANDPAPER_SIZE.height), 72));
}

async function main() {
  if (!fs.existsSync(path.join(fontSources, fonts[0].source))) {
    console.error(`make-assets: no Inter variable fonts in ${fontSources} (Debian's fonts-inter-variable; scripts/setup installs it)`);
    process.exit(1);
  }
  const stamp = path.join(generatedDir, "inputs.sha256");
  const hash = inputsHash();
  if (fs.existsSync(stamp) && fs.readFileSync(stamp, "utf8") === hash) return;

  fs.rmSync(generatedDir, { recursive: true, force: true });
  await makeFonts(path.join(generatedDir, "public/fonts"));
  makeTextures(path.join(generatedDir, "images"));
  fs.writeFileSync(stamp, hash);
}

await main();
