export type StageKey = "drive" | "somnar" | "derez";

// Row i is the character order i of the `char_order` choice.
export const CHAR_ORDER_TABLE: readonly (readonly [StageKey, StageKey, StageKey])[] = [
  ["drive", "somnar", "derez"],
  ["drive", "derez", "somnar"],
  ["somnar", "drive", "derez"],
  ["somnar", "derez", "drive"],
  ["derez", "drive", "somnar"],
  ["derez", "somnar", "drive"],
];

export function charOrderIndexOf(chain: readonly StageKey[]): number {
  const index = CHAR_ORDER_TABLE.findIndex((row) => row.length === chain.length && row.every((key, i) => key === chain[i]));
  return index >= 0 ? index : 0;
}
