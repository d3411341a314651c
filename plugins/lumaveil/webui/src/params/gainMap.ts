// A gain slider moves in position p from 0 to 1 while the parameter holds the raw gain value v: unity gain (0.909)
// sits at three quarters of the travel, the same law as the host's normalised range of the two gains.
export const gainParamToSlider = (v: number) => (v <= 0.909 ? (v / 0.909) * 0.75 : 0.75 + ((v - 0.909) / 0.091) * 0.25);

export const gainSliderToParam = (p: number) => (p <= 0.75 ? (p / 0.75) * 0.909 : 0.909 + ((p - 0.75) / 0.25) * 0.091);
