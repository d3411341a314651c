import { BAND_ENERGY_FLOOR, NUM_BANDS } from "./nebulaConstants";

// One triangle covers the screen; each fragment gets its texture coordinate.
export const VERTEX_SHADER = `#version 300 es
in vec2 aPosition;
out vec2 vUv;
void main() {
  vUv = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}`;

const NOISE = `
float hash(vec2 q) { return fract(sin(dot(q, vec2(127.1, 311.7))) * 43758.5453); }

float valueNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 w = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, w.x), mix(c, d, w.x), w.y);
}

float fbm(vec2 p) {
  float sum = 0.0;
  float amplitude = 0.5;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amplitude * valueNoise(p);
    p *= 2.0;
    amplitude *= 0.5;
  }
  return sum;
}

// The gradient of valueNoise, from the same four lattice values.
vec2 valueNoiseGradient(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 w = f * f * (3.0 - 2.0 * f);
  vec2 dw = 6.0 * f * (1.0 - f);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  float k = a - b - c + d;
  return dw * vec2(b - a + k * w.y, c - a + k * w.x);
}

// The gradient of fbm: octave n adds 2^n times the gradient of its noise at 2^n p at amplitude 0.5^(n + 1).
vec2 fbmGradient(vec2 p) {
  vec2 sum = vec2(0.0);
  for (int octave = 0; octave < 4; ++octave) {
    sum += 0.5 * valueNoiseGradient(p);
    p *= 2.0;
  }
  return sum;
}`;

// Advects the dye along a curl-noise flow and a bass-stirred swirl, fades it and feeds in the bands' colour.
export const UPDATE_SHADER = `#version 300 es
precision highp float;
in vec2 vUv;
out vec4 outColor;
uniform sampler2D uDye;
uniform float uTime;
uniform float uCurlScale;
uniform float uDissipation;
uniform float uInject;
uniform float uBass;
uniform float uBands[${NUM_BANDS}];
uniform vec2 uVortexCentre;
uniform float uVortexAmplitude;
uniform float uReadScale;
uniform float uWriteScale;
uniform float uFrameScale;
${NOISE}

void main() {
  // The curl of the noise field, from its gradient: a quarter of the noise that central differences took.
  vec2 p = vUv * uCurlScale + vec2(0.0, 0.03 * uTime);
  vec2 gradient = fbmGradient(p);
  vec2 velocity = vec2(gradient.y, -gradient.x);

  vec2 v = vUv - uVortexCentre;
  float d = length(v) + 0.0001;
  velocity += uVortexAmplitude * vec2(-v.y, v.x) / d * exp(-30.0 * d * d);

  float dt = (0.0016 + 0.0026 * uBass) * uFrameScale;
  vec3 dye = texture(uDye, vUv - velocity * dt).rgb * uReadScale * pow(uDissipation, uFrameScale);

  float f = clamp(vUv.y, 0.0, 0.999);
  float energy = max(uBands[int(floor(${NUM_BANDS}.0 * f))], ${BAND_ENERGY_FLOOR});
  float mask = smoothstep(0.45, 0.92, fbm(vUv * 6.0 + 0.05 * uTime));
  vec3 colour = mix(vec3(0.247, 0.561, 0.600), vec3(0.961, 0.953, 0.878), f);
  dye += colour * energy * mask * uInject * uFrameScale * 0.8;

  outColor = vec4(min(dye, vec3(2.0)) * uWriteScale, 1.0);
}`;

// Shows the dye as a glow that the high band brightens, with an ordered dither that coarsens its levels.
export const DISPLAY_SHADER = `#version 300 es
precision highp float;
in vec2 vUv;
out vec4 outColor;
uniform sampler2D uDye;
uniform float uHigh;
uniform float uReadScale;
uniform float uLevels;
uniform float uCell;
uniform float uShownShare;

const float BAYER[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);

void main() {
  vec3 dye = texture(uDye, vec2(vUv.x, 1.0 - uShownShare * (1.0 - vUv.y))).rgb * uReadScale;
  float luminance = (dye.r + dye.g + dye.b) * 0.333;
  float alpha = min(1.2 * luminance, 1.0) * (0.85 + 0.3 * uHigh);
  vec3 colour = dye * (0.9 + 0.4 * uHigh);
  if (uLevels > 0.0) {
    ivec2 cell = ivec2(floor(gl_FragCoord.xy / max(uCell, 1.0)));
    float threshold = (BAYER[(cell.y & 3) * 4 + (cell.x & 3)] + 0.5) / 16.0;
    colour = floor(colour * uLevels + threshold) / uLevels;
    alpha = floor(alpha * uLevels + threshold) / uLevels;
  }
  outColor = vec4(colour, alpha);
}`;
