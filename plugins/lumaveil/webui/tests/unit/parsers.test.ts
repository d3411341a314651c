import { describe, expect, it } from "vitest";
import * as P from "../../src/params/parsers";
import { PARSERS } from "../../src/params/table";

describe("parsers", () => {
  it.each([
    ["1,250", 1250],
    ["-6 dB", -6],
    ["about 2.5s", 2.5],
    ["3.", 3],
    [".5", 5],
    ["no digits", undefined],
  ])("num(%s) is %s", (text, value) => {
    expect(P.num(text)).toBe(value);
  });

  it.each([
    ["mix", "50", 0.25],
    ["drive", "45%", 0.45],
    ["dimension", "250", 3.125],
    ["dimension", "100", 2],
    ["dimension", "50", 1],
    ["expanse", "Bypass", 0],
    ["expanse", "12.5", 12.5],
    ["hpf_freq", "5000", 5000],
    ["hpf_freq", "1.5", 1500],
    ["hpf_freq", "80", 80],
    ["hpf_freq", "BYPASS", 30],
    ["lpf_freq", "2k", 2000],
    ["lpf_freq", "bypass", 20000],
    ["gate", "-6", -6],
    ["gate", "6", -6],
    ["gate", "Off", -81],
    ["ducking_amount", "18", 0.5],
    ["ducking_amount", "OFF", 0],
    ["wow_rate", "0.25", 0.1],
    ["wow_rnd", "50", 1],
    ["tilt_eq", "-3.5", -3.5],
    ["mod_rate", "abc", undefined],
  ] as const)("%s reads %s as %s", (id, text, value) => {
    const parsed = PARSERS[id]!(text);
    if (value === undefined) expect(parsed).toBeUndefined();
    else expect(parsed).toBeCloseTo(value, 9);
  });
});
