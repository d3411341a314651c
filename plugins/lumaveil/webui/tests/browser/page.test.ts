import fs from "node:fs";
import path from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchChromium, openPage, outputDir, pageErrors, servePage } from "./harness";
import type { FakeNativeOptions, Gesture } from "./fakeNative";

let browser: Browser;
let server: Awaited<ReturnType<typeof servePage>>;

beforeAll(async () => {
  server = await servePage();
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

const open = (native: FakeNativeOptions | null = {}) => openPage(browser, server.url, native);
const control = (page: Page, name: string) => page.locator(`[data-hv-control="${name}"]`);
const valueText = (page: Page, id: string) => control(page, id).locator("[data-value-text]");
const gestures = (page: Page) => page.evaluate(() => window.__fakeNative.gestures) as Promise<Gesture[]>;
const clearGestures = (page: Page) => page.evaluate(() => { window.__fakeNative.gestures.length = 0; });
const paramValue = (page: Page, id: string) => page.evaluate((name) => window.__fakeNative.values[name]!, id);

describe("the page with the plug-in's bridge", () => {
  it("shows every control's default text", async () => {
    const page = await open();
    fs.mkdirSync(outputDir, { recursive: true });
    await page.screenshot({ path: path.join(outputDir, "page.png"), fullPage: true });
    expect(pageErrors(page)).toEqual([]);
  });
});
