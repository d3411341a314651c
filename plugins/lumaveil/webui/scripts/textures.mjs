// Seeded generators of the page's two textures: a dark painted canvas for the background and a fine grain for the
// knob bodies. Pure functions of their sizes, so every build makes the same pixels.
import jpeg from "jpeg-js";

function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Smooth value noise on a 256-cell lattice that wraps, from a seeded permutation.
function valueNoise(seed) {
  const random = mulberry32(seed);
  const lattice = new Float32Array(256 * 256).map(() => random());
  const smooth = (t) => t * t * (3 - 2 * t);
  return (x, y) => {
    const xi = Math.floor(x), yi = Math.floor(y);
    const tx = smooth(x - xi), ty = smooth(y - yi);
    const x0 = xi & 255, y0 = yi & 255, x1 = (x0 + 1) & 255, y1 = (y0 + 1) & 255;
    const a = lattice[y0 * 256 + x0], b = lattice[y0 * 256 + x1];
    const c = lattice[y1 * 256 + x0], d = lattice[y1 * 256 + x1];
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
  };
}

function fbm(noise, x, y, octaves) {
  let sum = 0, amplitude = 0.5, frequency = 1;
  for (let i = 0; i < octaves; ++i) {
    sum += amplitude * noise(x * frequency, y * frequency);
    frequency *= 2.03;
    amplitude *= 0.5;
  }
  return sum;
}

const mix = (a, b, t) => a + (b - a) * t;

// Broad, warped brush strokes in warm charcoal, a few cold streaks of the accent's blue, and a faint canvas grain.
// The strokes are painted at half size and scaled up; the grain is added at full size.
export function paintBackground(width, height) {
  const strokes = valueNoise(11), warp = valueNoise(23), tint = valueNoise(37), grain = mulberry32(41);
  const w = Math.ceil(width / 2), h = Math.ceil(height / 2);
  const low = new Float32Array(w * h * 3);
  const scale = 6 / w;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      const u = x * scale, v = y * scale;
      const angle = fbm(warp, u * 0.5, v * 0.5, 3) * Math.PI * 2;
      const along = u * Math.cos(angle) + v * Math.sin(angle);
      const across = -u * Math.sin(angle) + v * Math.cos(angle);
      const paint = fbm(strokes, along * 0.7, across * 3.2, 5);
      const cold = Math.max(0, fbm(tint, u * 0.8 + 7, v * 0.8, 3) - 0.52) * 2.2;
      const vignette = 1 - 0.35 * ((x / w - 0.5) ** 2 + (y / h - 0.5) ** 2) * 2;
      const lum = (0.55 + 0.9 * paint) * vignette;
      const i = (y * w + x) * 3;
      low[i] = mix(26 * lum, 30 * lum, cold);
      low[i + 1] = mix(23 * lum, 42 * lum, cold);
      low[i + 2] = mix(22 * lum, 58 * lum, cold);
    }
  }

  const out = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const sy = Math.min(h - 1, (y + 0.5) / 2 - 0.5 < 0 ? 0 : (y + 0.5) / 2 - 0.5);
    const y0 = Math.floor(sy), y1 = Math.min(h - 1, y0 + 1), fy = sy - y0;
    for (let x = 0; x < width; ++x) {
      const sx = Math.min(w - 1, Math.max(0, (x + 0.5) / 2 - 0.5));
      const x0 = Math.floor(sx), x1 = Math.min(w - 1, x0 + 1), fx = sx - x0;
      const n = (grain() - 0.5) * 3;
      const o = (y * width + x) * 4;
      for (let c = 0; c < 3; ++c) {
        const top = mix(low[(y0 * w + x0) * 3 + c], low[(y0 * w + x1) * 3 + c], fx);
        const bottom = mix(low[(y1 * w + x0) * 3 + c], low[(y1 * w + x1) * 3 + c], fx);
        out[o + c] = Math.max(0, Math.min(255, Math.round(mix(top, bottom, fy) + n)));
      }
      out[o + 3] = 255;
    }
  }
  return { data: out, width, height };
}

// Mid-grey grain (neutral under the soft-light blend) with a light three-tap blur and sparse bright specks.
export function paintSandpaper(width, height) {
  const random = mulberry32(53);
  const raw = new Float32Array(width * height).map(() => random());
  const out = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = (dx, dy) => raw[((y + dy + height) % height) * width + ((x + dx + width) % width)];
      const blurred = (2 * at(0, 0) + at(1, 0) + at(0, 1)) / 4;
      const speck = at(0, 0) > 0.985 ? 60 : 0;
      const value = Math.max(0, Math.min(255, Math.round(128 + (blurred - 0.5) * 150 + speck)));
      const o = (y * width + x) * 4;
      out[o] = out[o + 1] = out[o + 2] = value;
      out[o + 3] = 255;
    }
  }
  return { data: out, width, height };
}

export function encodeJpeg(image, quality) {
  return jpeg.encode(image, quality).data;
}
