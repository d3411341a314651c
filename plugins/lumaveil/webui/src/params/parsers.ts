// Each parser reads the text typed into a value field as a scaled value, or nothing (the edit is then dropped).
export type Parser = (text: string) => number | undefined;

// The first number in the text, commas ignored: an optional minus, digits, then a point and digits.
export function num(text: string): number | undefined {
  const match = /-?\d+(?:\.\d+)?/.exec(text.replaceAll(",", ""));
  return match ? Number.parseFloat(match[0]) : undefined;
}

const mapNum = (f: (n: number) => number): Parser => (text) => {
  const n = num(text);
  return n === undefined ? undefined : f(n);
};

const holds = (text: string, word: string) => text.toLowerCase().includes(word);

export const pct01 = mapNum((n) => n / 100);
export const mix = mapNum((n) => (n / 100) ** 2);
export const dimension = mapNum((n) => (n <= 100 ? n / 50 : 2 + ((n - 100) * 3) / 400));
export const expanse: Parser = (text) => (holds(text, "bypass") ? 0 : num(text));
export const modRate: Parser = num;
export const tilt: Parser = num;

// A "k" or a decimal point means kilohertz: 1.5 reads as 1500 Hz, 80 as 80 Hz.
export const hz = (bypassValue: number): Parser => (text) => {
  if (holds(text, "bypass")) return bypassValue;
  const n = num(text);
  if (n === undefined) return undefined;
  return holds(text, "k") || text.includes(".") ? n * 1000 : n;
};

export const gate: Parser = (text) => (holds(text, "off") ? -81 : mapNum((n) => -Math.abs(n))(text));
export const duckingDb: Parser = (text) => (holds(text, "off") ? 0 : mapNum((n) => Math.abs(n) / 36)(text));
export const wowRateHz = mapNum((n) => n / 2.5);
export const wowRndPct = mapNum((n) => 4 * (n / 100) ** 2);
