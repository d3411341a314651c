import { describe, expect, it } from "vitest";
import { listBodyHeight, nameFitScale, nearestScrollTop, thumbDragScrollTop, thumbGeometry } from "../../src/presets/presetMetrics";
import { ancestorsOf, buildPresetTree, displayOrder, flattenCategories, presetsUnder, stepPreset } from "../../src/presets/presetTree";
import { FACTORY_PRESET_FOLDERS, FACTORY_PRESET_NAMES } from "../fixtures/factoryPresets";

const factory = buildPresetTree(FACTORY_PRESET_NAMES, FACTORY_PRESET_FOLDERS);
const indices = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe("the preset tree", () => {
  it("orders the factory presets by folder and wraps the arrows round both ends", () => {
    const order = displayOrder(factory);
    expect(order).toEqual(indices(0, 22));
    expect(flattenCategories(factory)).toEqual([
      { path: "Spaces", name: "Spaces", depth: 0 },
      { path: "Tape & Lo-Fi", name: "Tape & Lo-Fi", depth: 0 },
    ]);
    expect(stepPreset(order, 0, -1)).toBe(22);
    expect(stepPreset(order, 22, 1)).toBe(0);
    expect(stepPreset(order, 5, 1)).toBe(6);
    // An index that is not in the list counts as the first place.
    expect(stepPreset(order, 99, 1)).toBe(1);
    expect(stepPreset([], 0, 1)).toBeUndefined();
    expect(listBodyHeight(factory)).toBe(11 * 22 + 8);
  });

  it("steps in tree order, not index order", () => {
    const order = displayOrder(buildPresetTree(["a", "b", "c"], ["X", "Y", "X"]));
    expect(order).toEqual([0, 2, 1]);
    expect([stepPreset(order, 0, 1), stepPreset(order, 2, 1), stepPreset(order, 1, 1)]).toEqual([2, 1, 0]);
  });

  it("nests folders from trimmed pieces, presets before folders at every level", () => {
    const tree = buildPresetTree(
      ["room", "hall", "top", "plate", "loose"],
      [" Spaces / Rooms ", "Spaces", "", "Spaces//Rooms/Small", undefined],
    );
    expect(tree.map((node) => (node.kind === "preset" ? node.index : node.path))).toEqual([2, 4, "Spaces"]);
    expect(flattenCategories(tree)).toEqual([
      { path: "Spaces", name: "Spaces", depth: 0 },
      { path: "Spaces/Rooms", name: "Rooms", depth: 1 },
      { path: "Spaces/Rooms/Small", name: "Small", depth: 2 },
    ]);
    expect(displayOrder(tree)).toEqual([2, 4, 1, 0, 3]);
    expect(presetsUnder(tree, "").map((p) => p.index)).toEqual([2, 4]);
    expect(presetsUnder(tree, "Spaces").map((p) => p.index)).toEqual([1, 0, 3]);
    expect(presetsUnder(tree, "Spaces/Rooms").map((p) => p.index)).toEqual([0, 3]);
    expect(presetsUnder(tree, "Nowhere")).toEqual([]);
    expect(ancestorsOf(tree, 3)).toEqual(["Spaces", "Spaces/Rooms", "Spaces/Rooms/Small"]);
    expect(ancestorsOf(tree, 2)).toEqual([]);
    expect(ancestorsOf(tree, 42)).toEqual([]);
  });

  it("keeps the lists within their heights", () => {
    expect(listBodyHeight(buildPresetTree(["a"], [""]))).toBe(140);
    expect(listBodyHeight(buildPresetTree(Array(30).fill("p"), Array(30).fill("F")))).toBe(404);
  });
});

describe("the browser's measurements", () => {
  it.each([
    [130, 100, 1],
    [130, 200, 0.65],
    [130, 400, 0.6],
  ])("fits a name %d wide in room for %d at scale %d", (space, natural, scale) => {
    expect(nameFitScale(space, natural)).toBeCloseTo(scale, 9);
  });

  it("scrolls the nearest way to a row", () => {
    expect(nearestScrollTop(300, 22, 0, 250)).toBe(72);
    expect(nearestScrollTop(10, 22, 50, 250)).toBe(10);
    expect(nearestScrollTop(100, 22, 50, 250)).toBe(50);
  });

  it("sizes and moves the scroll thumb", () => {
    expect(thumbGeometry(250, 251, 0)).toBeNull();
    const thumb = thumbGeometry(250, 500, 125)!;
    expect(thumb.height).toBeCloseTo(122, 9);
    expect(thumb.top).toBeCloseTo(3 + 122 * 0.5, 9);
    expect(thumbGeometry(100, 10000, 0)!.height).toBe(24);
    // Half the thumb's travel scrolls half the range, in design pixels at any stage scale.
    expect(thumbDragScrollTop(0, 61, 1, thumb)).toBeCloseTo(125, 9);
    expect(thumbDragScrollTop(0, 30.5, 0.5, thumb)).toBeCloseTo(125, 9);
  });
});
