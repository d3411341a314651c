import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { consoleMessages, openPage, pageErrors, servedPageAndBrowser } from "./harness";

interface GlRecord {
  draws: number;
  frameScales: number[];
  capture: boolean;
  alphas?: number[];
  lit?: number;
}

declare global {
  interface Window {
    __gl: GlRecord;
  }
}

// Counts the page's draws and the frame scale of each update, and on request reads back the next frame drawn on
// the canvas: the distinct alpha values and how many pixels have any.
function instrumentWebGl() {
  const record: GlRecord = { draws: 0, frameScales: [], capture: false };
  window.__gl = record;
  const proto = WebGL2RenderingContext.prototype;
  const getUniformLocation = proto.getUniformLocation;
  proto.getUniformLocation = function (program, name) {
    const location = getUniformLocation.call(this, program, name);
    if (location) (location as { name?: string }).name = name;
    return location;
  };
  const uniform1f = proto.uniform1f;
  proto.uniform1f = function (location, value) {
    if ((location as { name?: string } | null)?.name === "uFrameScale") record.frameScales.push(value);
    return uniform1f.call(this, location, value);
  };
  const drawArrays = proto.drawArrays;
  proto.drawArrays = function (mode, first, count) {
    drawArrays.call(this, mode, first, count);
    record.draws += 1;
    if (!record.capture || this.getParameter(this.FRAMEBUFFER_BINDING) !== null) return;
    record.capture = false;
    const { drawingBufferWidth: w, drawingBufferHeight: h } = this;
    const pixels = new Uint8Array(w * h * 4);
    this.readPixels(0, 0, w, h, this.RGBA, this.UNSIGNED_BYTE, pixels);
    const alphas = new Set<number>();
    let lit = 0;
    for (let i = 3; i < pixels.length; i += 4) {
      alphas.add(pixels[i]!);
      if (pixels[i]! > 0) lit += 1;
    }
    record.alphas = [...alphas].sort((a, b) => a - b);
    record.lit = lit;
  };
}

const instrumentation = `(${instrumentWebGl.toString()})();`;

async function captureFrame(page: Page) {
  await page.evaluate(() => {
    window.__gl.capture = true;
    window.__gl.alphas = undefined;
  });
  await expect.poll(() => page.evaluate(() => window.__gl.alphas !== undefined)).toBe(true);
  return page.evaluate(() => ({ alphas: window.__gl.alphas!, lit: window.__gl.lit! }));
}

const setHidden = (page: Page, hidden: boolean) =>
  page.evaluate((state) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (state ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

const nebulaMessages = (page: Page) => consoleMessages(page).filter((m) => m.includes("[NebulaBackground]"));

describe("the animated background with WebGL2", () => {
  const env = servedPageAndBrowser();
  const open = () => openPage(env.browser, env.server.url, {}, { before: (page) => page.addInitScript(instrumentation) });

  it("glows in silence, smoothly without derez and in 7 levels with derez at 1", async () => {
    const page = await open();
    await page.waitForTimeout(600);
    const smooth = await captureFrame(page);
    expect(smooth.lit).toBeGreaterThan(1000);
    expect(smooth.alphas.length).toBeGreaterThan(20);

    await page.evaluate(() => window.__fakeNative.setParam("derez", 1));
    await page.waitForTimeout(800);
    const dithered = await captureFrame(page);
    const sevenths = Array.from({ length: 8 }, (_, j) => Math.round((255 * j) / 7));
    expect(dithered.alphas.length).toBeGreaterThan(2);
    for (const alpha of dithered.alphas) expect(sevenths, `alpha ${alpha}`).toContain(alpha);

    // About 30 drawn frames a second on a 60 Hz display: every frame scale is near 2 reference frames.
    const scales = await page.evaluate(() => window.__gl.frameScales.slice(-10));
    for (const k of scales) expect(k).toBeGreaterThan(1.5);
    expect(nebulaMessages(page)).toEqual([]);
    expect(pageErrors(page)).toEqual([]);
  });

  it("draws nothing while the page is hidden, and starts again with one reference frame", async () => {
    const page = await open();
    await expect.poll(() => page.evaluate(() => window.__gl.draws)).toBeGreaterThan(4);
    await setHidden(page, true);
    const hiddenAt = await page.evaluate(() => window.__gl.draws);
    await page.waitForTimeout(400);
    expect(await page.evaluate(() => window.__gl.draws)).toBe(hiddenAt);

    const scalesBefore = await page.evaluate(() => window.__gl.frameScales.length);
    await setHidden(page, false);
    await expect.poll(() => page.evaluate(() => window.__gl.draws)).toBeGreaterThan(hiddenAt + 2);
    expect(await page.evaluate((n) => window.__gl.frameScales[n], scalesBefore)).toBe(1);
  });
});

describe("the animated background without WebGL2", () => {
  const env = servedPageAndBrowser({ webgl: false });

  it("shows the painted layer alone and warns once", async () => {
    const page = await openPage(env.browser, env.server.url);
    await expect.poll(() => nebulaMessages(page)).toEqual(["warning: [NebulaBackground] WebGL2 unavailable"]);
    const painted = page.locator("[data-background-host] img");
    await expect.poll(() => painted.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth > 0)).toBe(true);
    await page.waitForTimeout(300);
    expect(nebulaMessages(page)).toHaveLength(1);
    expect(pageErrors(page)).toEqual([]);
  });
});
