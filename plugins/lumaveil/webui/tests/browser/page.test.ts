import fs from "node:fs";
import path from "node:path";
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { HIDDEN_PARAMS, PARAM_IDS } from "../../src/params/ids";
import type { ParamId } from "../../src/params/ids";
import { control, openPage, outputDir, pageErrors, sentPayloads, servedPageAndBrowser } from "./harness";
import type { OpenOptions } from "./harness";
import type { FakeNativeOptions, Gesture } from "./fakeNative";

const env = servedPageAndBrowser();

const open = (native: FakeNativeOptions | null = {}, options?: OpenOptions) => openPage(env.browser, env.server.url, native, options);
const valueText = (page: Page, id: string) => control(page, id).locator("[data-value-text]");
const gestures = (page: Page) => page.evaluate(() => window.__fakeNative.gestures) as Promise<Gesture[]>;
const clearGestures = (page: Page) => page.evaluate(() => { window.__fakeNative.gestures.length = 0; });
const paramValue = (page: Page, id: string) => page.evaluate((name) => window.__fakeNative.values[name]!, id);

const knobCentre = async (page: Page, id: string) => {
  const box = (await control(page, id).getByRole("slider").boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
};

// A wheel step as browsers send it; with Shift they move the step to the horizontal axis.
const wheel = (page: Page, id: string, up: boolean, shift = false) =>
  control(page, id).getByRole("slider").dispatchEvent("wheel", {
    deltaY: shift ? 0 : up ? -100 : 100,
    deltaX: shift ? (up ? -100 : 100) : 0,
    shiftKey: shift,
    bubbles: true,
  });

const DEFAULT_TEXTS: Record<string, string> = {
  mod_depth: "50%", dimension: "100%", expanse: "4.0s", shimmer: "0%", ascend: "0%", descend: "0%", drive: "20%",
  derez: "0%", somnar: "30%", hpf_freq: "80 Hz", lpf_freq: "4.0 kHz", tilt_eq: "0 dB", diffusion: "100%",
  ducking_amount: "OFF", damping: "90%", mod_rate: "1.00 Hz", hiss: "0%", wow_rnd: "50%", mix: "40%",
};

// Shown by the order of the main card's sections and by the signal-flow popup, which are not on the page yet.
const RACK_PARAMS: readonly ParamId[] = ["shimmer_path", "char_pos", "char_order"];

describe("the page with the plug-in's bridge", () => {
  let page: Page;
  beforeAll(async () => {
    page = await open({ initialisation: { advancedOpen: true } });
  });

  it("shows every control's default text", async () => {
    for (const [id, text] of Object.entries(DEFAULT_TEXTS)) await expect.poll(() => valueText(page, id).textContent(), { message: id }).toBe(text);
    await expect.poll(() => page.locator("[data-gain-readout]").allTextContents()).toEqual(["0.00 dB", "0.00 dB"]);
    expect(await control(page, "filter_path").getByRole("button", { pressed: true }).textContent()).toBe("FILTER → EFFECTS");
    expect(await control(page, "drive").getAttribute("controlparameterindex")).toBe("6");
    expect(await control(page, "filter_path").getAttribute("controlparameterindex")).toBe("25");
    const marker = (id: string) => (id === "input_gain" ? "gain-in" : id === "output_gain" ? "gain-out" : id);
    for (const id of PARAM_IDS.filter((id) => !HIDDEN_PARAMS.includes(id) && !RACK_PARAMS.includes(id)))
      expect(await page.locator(`[data-hv-control="${marker(id)}"]`).count(), id).toBe(1);
    fs.mkdirSync(outputDir, { recursive: true });
    await page.screenshot({ path: path.join(outputDir, "page.png") });
    expect(pageErrors(page)).toEqual([]);
  });

  it("drags a knob inside one gesture, 200 pixels for the whole travel", async () => {
    await clearGestures(page);
    const { x, y } = await knobCentre(page, "drive");
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x, y - 50, { steps: 5 });
    await page.mouse.move(x, y - 100, { steps: 5 });
    await page.mouse.up();
    await expect.poll(() => valueText(page, "drive").textContent()).toBe("70%");
    const sent = await gestures(page);
    expect(sent[0]).toEqual({ id: "drive", type: "start" });
    expect(sent.at(-1)).toEqual({ id: "drive", type: "end" });
    expect(sent.filter((g) => g.type === "value").at(-1)?.value).toBeCloseTo(0.7, 6);
  });

  it("steps with the wheel without gestures, finely with Shift, and stops at the ends", async () => {
    await page.evaluate(() => window.__fakeNative.setParam("drive", 0.5));
    await expect.poll(() => valueText(page, "drive").textContent()).toBe("50%");
    await clearGestures(page);
    await wheel(page, "drive", true);
    await expect.poll(() => paramValue(page, "drive")).toBeCloseTo(0.51, 6);
    for (let i = 0; i < 10; ++i) await wheel(page, "drive", false, true);
    await expect.poll(() => paramValue(page, "drive")).toBeCloseTo(0.49, 6);
    expect((await gestures(page)).filter((g) => g.type !== "value")).toEqual([]);

    await page.evaluate(() => window.__fakeNative.setParam("ascend", 0));
    await expect.poll(() => valueText(page, "ascend").textContent()).toBe("0%");
    await clearGestures(page);
    await wheel(page, "ascend", false);
    await page.waitForTimeout(50);
    expect(await gestures(page)).toEqual([]);
  });

  it("takes a typed value, drops one it cannot read, and Escape leaves it alone", async () => {
    const edit = async (id: string, typed: string, key: "Enter" | "Escape") => {
      await clearGestures(page);
      await valueText(page, id).click();
      const field = control(page, id).locator("input");
      await field.fill(typed);
      await field.press(key);
      await expect.poll(() => field.count()).toBe(0);
      return gestures(page);
    };

    expect(await edit("drive", "45", "Enter")).toEqual([
      { id: "drive", type: "start" },
      { id: "drive", type: "value", value: Math.fround(0.45) },
      { id: "drive", type: "end" },
    ]);
    await expect.poll(() => valueText(page, "drive").textContent()).toBe("45%");
    expect(await edit("drive", "loud", "Enter")).toEqual([]);
    expect(await edit("drive", "90", "Escape")).toEqual([]);
    expect(await valueText(page, "drive").textContent()).toBe("45%");

    await edit("hpf_freq", "5000", "Enter");
    await expect.poll(() => valueText(page, "hpf_freq").textContent()).toBe("1.0 kHz");
    await edit("tilt_eq", "-3.5", "Enter");
    await expect.poll(() => valueText(page, "tilt_eq").textContent()).toBe("+3.5 dB");
    await valueText(page, "tilt_eq").click();
    expect(await control(page, "tilt_eq").locator("input").inputValue()).toBe("-3.5");
    await control(page, "tilt_eq").locator("input").press("Escape");
  });

  it("resets a knob on a double click, but not on its value text", async () => {
    await page.evaluate(() => window.__fakeNative.setParam("somnar", 0.8));
    await expect.poll(() => valueText(page, "somnar").textContent()).toBe("80%");
    await valueText(page, "somnar").dblclick();
    await page.keyboard.press("Escape");
    expect(await paramValue(page, "somnar")).toBeCloseTo(0.8, 6);
    const { x, y } = await knobCentre(page, "somnar");
    await page.mouse.dblclick(x, y);
    await expect.poll(() => valueText(page, "somnar").textContent()).toBe("30%");
  });

  it("moves the mix bar, takes a typed mix and resets it", async () => {
    const track = (await control(page, "mix").getByRole("slider").boundingBox())!;
    const root = (await control(page, "mix").locator("[data-orientation=horizontal]").first().boundingBox())!;
    await clearGestures(page);
    await page.mouse.click(root.x + root.width * 0.75, root.y + root.height / 2);
    const sent = await gestures(page);
    expect(sent[0]).toEqual({ id: "mix", type: "start" });
    expect(sent.at(-1)).toEqual({ id: "mix", type: "end" });
    await expect.poll(() => valueText(page, "mix").textContent()).toMatch(/^(74|75|76)%$/);
    expect(track.height).toBeGreaterThan(0);

    await valueText(page, "mix").click();
    await control(page, "mix").locator("input").fill("50");
    await control(page, "mix").locator("input").press("Enter");
    await expect.poll(() => paramValue(page, "mix")).toBeCloseTo(0.25, 6);
    await expect.poll(() => valueText(page, "mix").textContent()).toBe("50%");

    await page.mouse.dblclick(root.x + root.width * 0.3, root.y + root.height / 2);
    await expect.poll(() => paramValue(page, "mix")).toBeCloseTo(0.164, 6);
  });

  it("fills the meters by the level law", async () => {
    const fills = () =>
      page.evaluate(() =>
        [...document.querySelectorAll<HTMLElement>("[data-meter-fill]")].map((bar) => Number.parseFloat(bar.style.height)),
      );
    await page.evaluate(() =>
      window.__fakeNative.pushMeters({ inRms: 0.5, outRms: 10 ** (-12 / 20), inL: 1, inR: 0.001, bass: 0, mid: 0, high: 0 }),
    );
    // Input left 0 dB, input right -60 dB; the output has no left and right peaks and shows its mid peak.
    await expect.poll(fills).toEqual([90, 0, 60, 60].map((x) => expect.closeTo(x, 0)));
    await page.evaluate(() => window.__fakeNative.pushMeters({ inRms: 0, outRms: 0, bass: 0, mid: 0, high: 0 }));
    // The fall takes some 25 display frames to its last device pixel: more than the poll's default second where a
    // loaded machine draws 20 frames a second.
    await expect.poll(fills, { timeout: 3000 }).toEqual([0, 0, 0, 0].map((x) => expect.closeTo(x, 0)));
  });
});

describe("the gain sliders", () => {
  const dragGain = async (page: Page, channel: "in" | "out", from: number, to: number) => {
    const box = (await control(page, `gain-${channel}`).boundingBox())!;
    const yAt = (value: number) => {
      const p = value <= 0.909 ? (value / 0.909) * 0.75 : 0.75 + ((value - 0.909) / 0.091) * 0.25;
      return box.y + box.height * (1 - p);
    };
    await page.mouse.move(box.x + box.width / 2, yAt(from));
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2, yAt(to), { steps: 8 });
    await page.mouse.up();
  };

  it("set their gain inside a gesture and show it in dB", async () => {
    const page = await open();
    await clearGestures(page);
    await dragGain(page, "out", 0.909, 1);
    await expect.poll(() => paramValue(page, "output_gain")).toBeCloseTo(1, 2);
    await expect.poll(() => page.locator("[data-gain-readout]").nth(1).textContent()).toBe("+6.00 dB");
    const sent = await gestures(page);
    expect(sent[0]).toEqual({ id: "output_gain", type: "start" });
    expect(sent.at(-1)).toEqual({ id: "output_gain", type: "end" });
    expect(sent.every((g) => g.id === "output_gain")).toBe(true);
  });

  it("with auto gain, move the other gain the opposite way and stop where it runs out", async () => {
    const page = await open({ initialisation: { autoGainEnabled: true }, values: { input_gain: 0.5, output_gain: 0.05 } });
    await clearGestures(page);
    await dragGain(page, "in", 0.5, 0.7);
    await expect.poll(() => paramValue(page, "output_gain")).toBeCloseTo(0, 2);
    await expect.poll(() => paramValue(page, "input_gain")).toBeCloseTo(0.55, 2);
    const partner = (await gestures(page)).filter((g) => g.id === "output_gain" && g.type !== "value");
    expect(partner).toEqual([{ id: "output_gain", type: "start" }, { id: "output_gain", type: "end" }]);

    // A double click on the input's readout resets it, and the output follows by the opposite amount.
    await page.evaluate(() => {
      window.__fakeNative.setParam("input_gain", 0.809);
      window.__fakeNative.setParam("output_gain", 0.5);
    });
    await expect.poll(() => page.locator("[data-gain-readout]").first().textContent()).toBe("-6.61 dB");
    await page.locator("[data-gain-readout]").first().dblclick();
    await expect.poll(() => paramValue(page, "input_gain")).toBeCloseTo(0.909, 6);
    await expect.poll(() => paramValue(page, "output_gain")).toBeCloseTo(0.4, 6);

    await control(page, "auto-gain").click();
    await expect.poll(() => sentPayloads(page, "setAutoGainEnabled")).toEqual([false]);
  });
});

describe("the ascend/descend link", () => {
  it("moves the partner by the same amount from the drag start", async () => {
    const page = await open({ initialisation: { ascendDescendLinked: true }, values: { ascend: 0.3, descend: 0.9 } });
    await expect.poll(() => valueText(page, "descend").textContent()).toBe("90%");
    await clearGestures(page);
    const { x, y } = await knobCentre(page, "ascend");
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x, y - 40, { steps: 4 });
    await page.mouse.up();
    await expect.poll(() => paramValue(page, "descend")).toBeCloseTo(1, 6);
    await expect.poll(() => paramValue(page, "ascend")).toBeCloseTo(0.4, 6);
    await wheel(page, "descend", false);
    await expect.poll(() => paramValue(page, "ascend")).toBeCloseTo(0.39, 6);
  });
});

describe("the page outside the plug-in", () => {
  it("runs on local values and sends nothing", async () => {
    const page = await open(null, {
      before: (p) =>
        p.addInitScript(() => {
          const opened: unknown[][] = [];
          (window as unknown as { opened: unknown[][] }).opened = opened;
          window.open = (...args: unknown[]) => {
            opened.push(args);
            return null;
          };
        }),
    });
    expect(await page.evaluate(() => typeof window.__JUCE__?.postMessage)).toBe("function");
    await expect.poll(() => valueText(page, "drive").textContent()).toBe("0%");
    await wheel(page, "drive", true);
    await expect.poll(() => valueText(page, "drive").textContent()).toBe("1%");
    await control(page, "auto-gain").click();
    expect(await control(page, "auto-gain").getAttribute("aria-pressed")).toBe("true");

    // The maker's pages open in a new window of the browser.
    await page.getByRole("button", { name: "About Halvorne" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "halvorne.audio/support" }).click();
    expect(await page.evaluate(() => (window as unknown as { opened: unknown[][] }).opened)).toEqual([
      ["https://halvorne.audio/support?utm_source=lumaveil&utm_medium=plugin&utm_content=about_panel", "_blank", "noopener"],
    ]);
    expect(pageErrors(page)).toEqual([]);
  });
});
