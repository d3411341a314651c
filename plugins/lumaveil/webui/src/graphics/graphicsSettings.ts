// The page's graphics settings: fixed constants, shared by the animated background and the glow behind the
// header's artwork.
export interface GraphicsSettings {
  /** Weight of the bass on the background's flow. */
  lowImpact: number;
  /** Weight of the high band on the background's brightness. */
  highImpact: number;
  /** Strength of the swirl that a bass attack stirs. */
  hitStrength: number;
  /** Compressed bass level that an attack must exceed to stir a swirl. */
  hitThreshold: number;
  nebulaCurlScale: number;
  /** Share of the dye kept per reference frame. */
  nebulaDissipation: number;
  nebulaInject: number;
  /** Largest device pixel ratio of the background's canvas. */
  dprCap: number;
  /** Limit the background to about 30 frames per second. */
  bgFpsThrottle: boolean;
  bloomIntensity: number;
  bloomRadius: number;
}

export const DEFAULT_GRAPHICS: Readonly<GraphicsSettings> = Object.freeze({
  lowImpact: 1,
  highImpact: 1,
  hitStrength: 1,
  hitThreshold: 0.32,
  nebulaCurlScale: 1,
  nebulaDissipation: 0.983,
  nebulaInject: 1.5,
  dprCap: 1,
  bgFpsThrottle: true,
  bloomIntensity: 0.09,
  bloomRadius: 40,
});
