import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { FACTORY_PRESET_FOLDERS, FACTORY_PRESET_NAMES } from "../fixtures/factoryPresets";
import { control as marker, openPage, pageErrors, saveScreenshot, sentPayloads, servedPageAndBrowser } from "./harness";

const env = servedPageAndBrowser();

const openWith = (presetNames: string[], presetFolders: string[], presetIndex = 0) =>
  openPage(env.browser, env.server.url, { initialisation: { presetNames, presetFolders, presetIndex } });

const shownName = (page: Page) => marker(page, "preset-name").textContent();
const options = (page: Page, list: string) => page.getByRole("listbox", { name: list, exact: true }).getByRole("option");
const optionTexts = (page: Page, list: string) => options(page, list).allTextContents();
const selected = (page: Page, list: string) =>
  page.getByRole("listbox", { name: list, exact: true }).locator('[aria-selected="true"]').allTextContents();

describe("the preset browser", () => {
  let page: Page;
  beforeAll(async () => {
    page = await openWith(FACTORY_PRESET_NAMES, FACTORY_PRESET_FOLDERS);
  });

  it("steps through the presets in display order, wrapping round", async () => {
    expect(await shownName(page)).toBe("Default");
    await marker(page, "preset-prev").click();
    await expect.poll(() => shownName(page)).toBe("Half Remembered");
    await marker(page, "preset-next").click();
    await marker(page, "preset-next").click();
    await expect.poll(() => shownName(page)).toBe("Big Cinema");
    expect(await sentPayloads(page, "loadPreset")).toEqual([22, 0, 1]);
  });

  it("lists loose presets and folders, and loads a click", async () => {
    await page.evaluate(() => window.__fakeNative.emit("presetChanged", 0));
    await expect.poll(() => shownName(page)).toBe("Default");
    await marker(page, "preset-name").click();
    expect(await optionTexts(page, "Preset categories")).toEqual(["Default", "Spaces", "Tape & Lo-Fi"]);
    expect(await selected(page, "Preset categories")).toEqual(["Default", "Spaces"]);
    expect(await optionTexts(page, "Presets")).toEqual(FACTORY_PRESET_NAMES.slice(1, 12));
    expect(await selected(page, "Presets")).toEqual([]);

    await options(page, "Preset categories").filter({ hasText: "Tape & Lo-Fi" }).hover();
    await expect.poll(() => optionTexts(page, "Presets")).toEqual(FACTORY_PRESET_NAMES.slice(12));
    await saveScreenshot(page, "preset-list.png");
    await options(page, "Presets").filter({ hasText: "VHS Tape" }).click();
    expect(await options(page, "Presets").count()).toBe(0);
    await expect.poll(() => sentPayloads(page, "loadPreset")).toEqual([22, 0, 1, 13]);
    expect(await shownName(page)).toBe("VHS Tape");
  });

  it("shows the preset that the plug-in reports, and opens at its folder", async () => {
    await page.evaluate(() => window.__fakeNative.emit("presetChanged", 5));
    await expect.poll(() => shownName(page)).toBe("Mariana Trench");
    await marker(page, "preset-name").click();
    expect(await selected(page, "Preset categories")).toEqual(["Spaces"]);
    expect(await selected(page, "Presets")).toEqual(["Mariana Trench"]);
    await page.keyboard.press("Escape");
    expect(await options(page, "Presets").count()).toBe(0);

    await marker(page, "preset-name").click();
    await page.mouse.click(500, 800);
    expect(await options(page, "Presets").count()).toBe(0);
    await marker(page, "preset-name").click();
    await marker(page, "preset-name").click();
    expect(await options(page, "Presets").count()).toBe(0);
    expect(pageErrors(page)).toEqual([]);
  });
});

describe("the preset browser with other presets", () => {
  it("indents sub-folders, scrolls to the loaded preset and shrinks a long name", async () => {
    const names = ["Room", "A name much too long for the header's preset button", ...Array.from({ length: 30 }, (_, i) => `Hall ${i}`)];
    const folders = [" Spaces / Rooms ", "", ...Array<string>(30).fill("Spaces")];
    const page = await openWith(names, folders, 31);
    expect(await shownName(page)).toBe("Hall 29");
    await marker(page, "preset-name").click();
    expect(await optionTexts(page, "Preset categories")).toEqual(["A name much too long for the header's preset button", "Spaces", "Rooms"]);
    const indent = (text: string) =>
      options(page, "Preset categories").filter({ hasText: text }).evaluate((row) => getComputedStyle(row).paddingLeft);
    expect([await indent("Spaces"), await indent("Rooms")]).toEqual(["8px", "18px"]);

    // The folder holds 31 presets: more than the list shows, so it scrolls to the loaded one and has a thumb.
    const list = page.getByRole("listbox", { name: "Presets", exact: true });
    await expect.poll(() => list.evaluate((el) => el.scrollTop)).toBeGreaterThan(0);
    const loaded = await list.locator('[aria-selected="true"]').boundingBox();
    const box = (await list.boundingBox())!;
    expect(loaded!.y + loaded!.height).toBeLessThanOrEqual(box.y + box.height + 0.5);
    expect(await page.locator("[data-scroll-thumb]").count()).toBe(1);

    await options(page, "Preset categories").first().click();
    await expect.poll(() => marker(page, "preset-name").locator("span").evaluate((el) => el.style.transform)).toBe("scale(0.6)");
  });

  it("says so when there are no presets", async () => {
    const page = await openWith([], []);
    expect(await page.getByText("no presets").count()).toBe(1);
    expect(await marker(page, "preset-name").count()).toBe(0);
  });
});
