import { describe, expect, it } from "vitest";
import { CHAR_ORDER_TABLE } from "../../src/params/charOrder";
import { moveRackDrag, orderFromParams, pressRackDrag, rackCommit, rackPairOf, swapSlot } from "../../src/rack/rackOrder";
import type { RackOrder } from "../../src/rack/rackOrder";
import { moveStageDrag, pressStageDrag, targetStageSlot } from "../../src/rack/signalFlowDrag";

// A drag from a press at x 100 through the given screen positions.
const dragRack = (key: "reverb" | "shimmer" | "character", order: RackOrder, scale: number, ...xs: number[]) =>
  xs.reduce((drag, x) => moveRackDrag(drag, x), pressRackDrag(key, order, 100, scale));

describe("the section rack", () => {
  it.each([
    [1, 0, ["character", "shimmer", "reverb"], { shimmerLoop: true, charPos: 0 }],
    [1, 0.5, ["shimmer", "character", "reverb"], { shimmerLoop: true, charPos: 1 }],
    [1, 1, ["shimmer", "reverb", "character"], { shimmerLoop: true, charPos: 2 }],
    [0, 0, ["character", "reverb", "shimmer"], { shimmerLoop: false, charPos: 0 }],
    [0, 0.5, ["reverb", "character", "shimmer"], { shimmerLoop: false, charPos: 1 }],
    [0, 1, ["reverb", "shimmer", "character"], { shimmerLoop: false, charPos: 2 }],
  ])("reads shimmer path %d and character position %d as %j", (shimmerPath, charPos, order, pair) => {
    expect(orderFromParams(shimmerPath, charPos)).toEqual(order);
    expect(rackPairOf(order as RackOrder)).toEqual(pair);
  });

  it("drags Shimmer over Reverb and sends the routing that order stands for", () => {
    const params = orderFromParams(1, 1);
    const drag = dragRack("shimmer", params, 1, 110, 200, 323.9);
    expect(drag.working).toEqual(["reverb", "shimmer", "character"]);
    expect(rackCommit(drag.working, params, params)).toEqual({ pending: drag.working, send: { shimmerLoop: false, charPos: 2 } });
  });

  it("treats a 5-pixel move as a click and a drop on the same slot as nothing", () => {
    const params = orderFromParams(1, 0);
    const click = dragRack("character", params, 1, 105, 95);
    expect(click.started).toBe(false);
    const back = dragRack("character", params, 1, 160, 100);
    expect(back.started).toBe(true);
    expect(rackCommit(back.working, params, params)).toBeNull();
  });

  it("moves in design pixels at the press's scale, 30 beyond the outer axes at most", () => {
    const params = orderFromParams(1, 0); // character, shimmer, reverb
    const far = dragRack("character", params, 0.5, 200);
    expect(far.offset).toBeCloseTo(200, 9);
    const clamped = dragRack("reverb", params, 0.5, 200);
    expect(clamped.startAxis + clamped.offset).toBeCloseTo(724.9 + 30, 9);
    // A stage scale that is not positive counts as 1.
    expect(dragRack("character", params, 0, 150).offset).toBe(50);
  });

  it("swaps slots only past the hysteresis", () => {
    // From slot 0 (276.1) towards slot 1 (500): the current slot keeps it until slot 1 is 16 nearer.
    expect(swapSlot(0, 388.05 + 7.9)).toBe(0);
    expect(swapSlot(0, 388.05 + 8.1)).toBe(1);
    expect(swapSlot(0, 700)).toBe(2);
    expect(swapSlot(2, 612.45 - 8.1)).toBe(1);
  });

  it("keeps a pending order without sending when the parameters already have its routing", () => {
    const params = orderFromParams(0, 1);
    const pending: RackOrder = ["shimmer", "reverb", "character"];
    expect(rackCommit(params, pending, params)).toEqual({ pending: params, send: null });
  });
});

describe("the signal-flow slots", () => {
  const drive = (...xs: number[]) =>
    xs.reduce((drag, x) => moveStageDrag(drag, x), pressStageDrag("drive", CHAR_ORDER_TABLE[0]!, 0, 1));

  it("moves DRIVE right past each midpoint plus 6, and back past each minus 6", () => {
    // Positions are the press's slot centre (679.7) plus the pointer's travel.
    const at = (position: number) => position - 679.7;
    expect(drive(at(721.6)).working).toEqual(["drive", "somnar", "derez"]);
    expect(drive(at(721.8)).working).toEqual(["somnar", "drive", "derez"]);
    expect(drive(at(793.6)).working).toEqual(["somnar", "drive", "derez"]);
    expect(drive(at(793.8)).working).toEqual(["somnar", "derez", "drive"]);
    expect(drive(at(800), at(781.8)).working).toEqual(["somnar", "derez", "drive"]);
    expect(drive(at(800), at(781.6)).working).toEqual(["somnar", "drive", "derez"]);
    expect(drive(at(800), at(709.8)).working).toEqual(["somnar", "drive", "derez"]);
    expect(drive(at(800), at(709.6)).working).toEqual(["drive", "somnar", "derez"]);
  });

  it("starts only after 4 screen pixels and stays within 12 beyond the outer slots", () => {
    expect(drive(3.9).started).toBe(false);
    const started = drive(4);
    expect(started.started).toBe(true);
    expect(started.offset).toBeCloseTo(4, 9);
    const far = drive(500);
    expect(far.working.indexOf("drive")).toBe(2);
    expect(far.offset).toBeCloseTo(12, 9);
    expect(targetStageSlot(1, 600)).toBe(0);
  });
});
