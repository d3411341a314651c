// The header's type, which the dropdown's lists repeat.
export interface PresetTextStyle {
  fontSize: string;
  letterSpacing: string;
}
