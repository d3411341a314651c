import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { FakeNativeOptions, Gesture } from "./fakeNative";
import { openPage, pageErrors, saveScreenshot, sentPayloads, servedPageAndBrowser } from "./harness";

const env = servedPageAndBrowser();

const open = (native: FakeNativeOptions = {}) => openPage(env.browser, env.server.url, native);
const heading = (page: Page, key: string) => page.locator(`[data-section-heading="${key}"]`);

// The sections from left to right, by where their headings are drawn.
async function shownOrder(page: Page): Promise<string[]> {
  const keys = ["reverb", "shimmer", "character"];
  const xs = await Promise.all(keys.map(async (key) => (await heading(page, key).boundingBox())!.x));
  return keys.map((key, i) => ({ key, x: xs[i]! })).sort((a, b) => a.x - b.x).map(({ key }) => key);
}

// Presses a heading and moves the pointer sideways by the given screen pixels, one step after another.
async function pressAndMove(page: Page, key: string, ...dxs: number[]) {
  const box = (await heading(page, key).boundingBox())!;
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (const dx of dxs) await page.mouse.move(x + dx, y, { steps: 4 });
}

const shimmerThenCharacterLast = { values: { shimmer_path: 1, char_pos: 2 } };

describe("the section rack", () => {
  it("drags Shimmer over Reverb and sends one rack change", async () => {
    const page = await open(shimmerThenCharacterLast);
    await expect.poll(() => shownOrder(page)).toEqual(["shimmer", "reverb", "character"]);
    await pressAndMove(page, "shimmer", 120);
    expect(await page.locator('[data-section="shimmer"]').evaluate((el) => el.style.zIndex)).toBe("30");
    await saveScreenshot(page, "rack-mid-drag.png");
    expect(await sentPayloads(page, "setRackOrder")).toEqual([]);
    // From the Shimmer slot's axis (276.1) onto the middle one (500).
    const box = (await heading(page, "shimmer").boundingBox())!;
    await page.mouse.move(box.x + box.width / 2 + 224 - 120, box.y + box.height / 2, { steps: 4 });
    await page.mouse.up();
    expect(await sentPayloads(page, "setRackOrder")).toEqual([{ shimmerLoop: false, charPos: 2 }]);
    await expect.poll(() => page.evaluate(() => [window.__fakeNative.values.shimmer_path, window.__fakeNative.values.char_pos])).toEqual([0, 2]);
    await expect.poll(() => shownOrder(page)).toEqual(["reverb", "shimmer", "character"]);
    expect(pageErrors(page)).toEqual([]);
  });

  it("takes a 5-pixel move for a click, and a drop on the same slot for nothing", async () => {
    const page = await open();
    await pressAndMove(page, "character", 5);
    await page.mouse.up();
    await pressAndMove(page, "character", 40, 0);
    await page.mouse.up();
    await page.waitForTimeout(50);
    expect(await sentPayloads(page, "setRackOrder")).toEqual([]);
    expect(await shownOrder(page)).toEqual(["character", "shimmer", "reverb"]);
  });

  it("returns to the parameters' order when the plug-in does not confirm", async () => {
    const page = await open({ ...shimmerThenCharacterLast, confirmRackOrder: false });
    await pressAndMove(page, "character", -460);
    await page.mouse.up();
    expect(await sentPayloads(page, "setRackOrder")).toEqual([{ shimmerLoop: true, charPos: 0 }]);
    const dropped = Date.now();
    await expect.poll(() => shownOrder(page)).toEqual(["character", "shimmer", "reverb"]);
    await expect.poll(() => shownOrder(page), { timeout: 3000 }).toEqual(["shimmer", "reverb", "character"]);
    expect(Date.now() - dropped).toBeGreaterThan(1400);
  });
});

describe("the section rack outside the plug-in", () => {
  it("moves its two parameters itself, so the dropped order stays", async () => {
    const page = await openPage(env.browser, env.server.url, null);
    expect(await shownOrder(page)).toEqual(["character", "shimmer", "reverb"]);
    await pressAndMove(page, "character", 230);
    await page.mouse.up();
    await expect.poll(() => shownOrder(page)).toEqual(["shimmer", "character", "reverb"]);
    await page.waitForTimeout(1700);
    expect(await shownOrder(page)).toEqual(["shimmer", "character", "reverb"]);
    expect(pageErrors(page)).toEqual([]);
  });
});

describe("the signal-flow popup", () => {
  const word = (page: Page, stage: string) => page.locator(`[data-stage="${stage}"]`);
  const slotOf = async (page: Page, stage: string) => {
    const label = (await word(page, stage).getAttribute("aria-label"))!;
    return Number(/slot (\d)/.exec(label)![1]);
  };
  const charOrderGestures = (page: Page) =>
    page.evaluate(() => window.__fakeNative.gestures.filter((g) => g.id === "char_order")) as Promise<Gesture[]>;

  async function dragWord(page: Page, stage: string, dx: number, release = true) {
    const box = (await word(page, stage).boundingBox())!;
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + dx, y, { steps: 8 });
    if (release) await page.mouse.up();
  }

  const openPopup = async () => {
    const page = await open({ initialisation: { advancedOpen: true } });
    await page.locator("[data-hv-signal-flow]").click();
    return page;
  };

  it("reorders the stages and sets char_order inside one gesture once the word has settled", async () => {
    const page = await openPopup();
    const dialog = page.getByRole("dialog", { name: "Signal flow" });
    expect(await dialog.getByRole("button").allTextContents()).toEqual(["DRIVE", "SOMNAR", "DEREZ"]);
    expect(await word(page, "drive").getAttribute("aria-label")).toBe("DRIVE — slot 1 of 3, drag to reorder");
    expect(await word(page, "drive").getAttribute("controlparameterindex")).toBe("30");

    await dragWord(page, "drive", 150, false);
    expect(await slotOf(page, "drive")).toBe(3);
    await saveScreenshot(page, "signal-flow-mid-drag.png");
    await page.mouse.up();
    expect(await charOrderGestures(page)).toEqual([]);
    await expect.poll(() => charOrderGestures(page)).toEqual([
      { id: "char_order", type: "start" },
      { id: "char_order", type: "value", value: 3 },
      { id: "char_order", type: "end" },
    ]);
    expect([await slotOf(page, "somnar"), await slotOf(page, "derez"), await slotOf(page, "drive")]).toEqual([1, 2, 3]);

    // A press that moves less than 4 pixels is no drag; a click outside the card closes the popup.
    await dragWord(page, "somnar", 3);
    await page.waitForTimeout(300);
    expect((await charOrderGestures(page)).length).toBe(3);
    await page.mouse.click(60, 620);
    expect(await dialog.count()).toBe(0);
  });

  it("closes on Escape, which goes no further, and commits a drop that is still settling", async () => {
    const page = await openPopup();
    await page.evaluate(() => {
      (window as Window & { escapes?: number }).escapes = 0;
      window.addEventListener("keydown", (event) => {
        if (event.key === "Escape") (window as Window & { escapes?: number }).escapes! += 1;
      });
    });
    await dragWord(page, "derez", -80);
    await page.keyboard.press("Escape");
    expect(await page.getByRole("dialog", { name: "Signal flow" }).count()).toBe(0);
    // The advanced panel stays open: the popup took the key for itself.
    expect(await page.evaluate(() => (window as Window & { escapes?: number }).escapes)).toBe(0);
    expect(await page.locator("[data-panel=advanced]").count()).toBe(1);
    await expect.poll(() => charOrderGestures(page)).toEqual([
      { id: "char_order", type: "start" },
      { id: "char_order", type: "value", value: 1 },
      { id: "char_order", type: "end" },
    ]);
  });
});
