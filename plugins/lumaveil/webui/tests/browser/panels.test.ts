import fs from "node:fs";
import path from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { clearEvents, control, openPage, outputDir, pageErrors, sentPayloads, servedPageAndBrowser } from "./harness";
import type { OpenOptions } from "./harness";
import { fakeNativeScript } from "./fakeNative";
import type { FakeNativeOptions, Gesture } from "./fakeNative";

const env = servedPageAndBrowser();

const open = (native: FakeNativeOptions = {}, options?: OpenOptions) => openPage(env.browser, env.server.url, native, options);
const advancedButton = (page: Page) => control(page, "advanced");
const aboutDialog = (page: Page) => page.getByRole("dialog", { name: "About Halvorne" });
const gestures = (page: Page) => page.evaluate(() => window.__fakeNative.gestures) as Promise<Gesture[]>;
const ABOUT_QUERY = "utm_source=lumaveil&utm_medium=plugin&utm_content=about_panel";

// Where things must stand, in design pixels: a centre (cx, cy) or edges, and sizes.
type Expected = Partial<Record<"cx" | "cy" | "left" | "top" | "right" | "width" | "height", number>>;

const PLACES: Array<[string, (page: Page) => Locator, Expected]> = [
  ["main card", (p) => p.locator("[data-card=main]"), { left: 34.5, top: 71, width: 931, height: 382 }],
  ["expanse knob", (p) => control(p, "expanse").getByRole("slider"), { cx: 274.7, cy: 289.4, width: 117 }],
  ["mod depth knob", (p) => control(p, "mod_depth").getByRole("slider"), { cx: 222.8, cy: 152.8, width: 57 }],
  ["shimmer knob", (p) => control(p, "shimmer").getByRole("slider"), { cx: 500.1, cy: 178.2 }],
  ["descend knob", (p) => control(p, "descend").getByRole("slider"), { cx: 553.7, cy: 308.7 }],
  ["somnar knob", (p) => control(p, "somnar").getByRole("slider"), { cx: 726.6, cy: 290.8 }],
  ["link button", (p) => p.locator("[data-hv-link]"), { cx: 500, cy: 311.7, width: 18, height: 18 }],
  ["Reverb heading", (p) => p.locator("[data-section-heading=reverb]"), { cx: 276.1, top: 87, width: 200 }],
  ["Reverb heading's text", (p) => p.getByText("Reverb", { exact: true }), { top: 95 }],
  ["mix bar", (p) => control(p, "mix"), { cx: 500, cy: 415.75 }],
  ["input meter's left bar", (p) => p.locator("[data-meter-fill]").nth(0).locator(".."), { cx: 108.7, top: 155, height: 150.3 }],
  ["input meter's right bar", (p) => p.locator("[data-meter-fill]").nth(1).locator(".."), { cx: 116.3 }],
  ["output meter's left bar", (p) => p.locator("[data-meter-fill]").nth(2).locator(".."), { cx: 884.2 }],
  ["output meter's right bar", (p) => p.locator("[data-meter-fill]").nth(3).locator(".."), { cx: 891.8 }],
  ["output label", (p) => p.getByText("OUTPUT", { exact: true }), { cx: 888, top: 315 }],
  ["auto-gain switch", (p) => control(p, "auto-gain"), { right: 912.31, cy: 413.75 }],
  ["advanced button", (p) => advancedButton(p), { cx: 500, cy: 475 }],
  ["footer", (p) => p.locator("[data-hv-footer]").locator(".."), { left: 46, top: 465.25, width: 396 }],
  ["version", (p) => p.locator("[data-hv-version]"), { right: 960, top: 465.25 }],
  // (47.5 high, but stretched by a few hundredths so that its baseline and cap line fall on whole pixels)
  ["wordmark", (p) => p.getByRole("img", { name: "LUMAVEIL" }), { left: 35, width: 47.5 * 4.306 }],
  ["maker logo", (p) => p.getByRole("img", { name: "Halvorne" }), { right: 965.5, height: 42 }],
  ["advanced card", (p) => p.locator("[data-card=advanced]"), { left: 120.7, top: 496.1, width: 758.6, height: 262.9 }],
  ["hpf knob", (p) => control(p, "hpf_freq").getByRole("slider"), { cx: 188.4, cy: 586.7, width: 41 }],
  ["tilt knob", (p) => control(p, "tilt_eq").getByRole("slider"), { cx: 308.6, cy: 678.6 }],
  ["wow knob", (p) => control(p, "wow_rnd").getByRole("slider"), { cx: 811.5, cy: 586.7 }],
  ["filter path selector", (p) => control(p, "filter_path"), { left: 151.5, top: 695, height: 26 }],
  ["Character Controls heading", (p) => p.getByText("Character Controls", { exact: true }), { cx: 751.4, top: 524 }],
  ["signal flow button", (p) => p.locator("[data-hv-signal-flow]"), { cx: 751.5, top: 700.3 }],
  ["maker triangle", (p) => p.getByRole("button", { name: "Halvorne", exact: true }), { cx: 500, cy: 629.6, width: 52.8, height: 40.7 }],
];

async function expectPlaces(page: Page, scale: number) {
  const misplaced: string[] = [];
  for (const [name, locate, expected] of PLACES) {
    const box = (await locate(page).boundingBox())!;
    const actual = {
      cx: box.x + box.width / 2, cy: box.y + box.height / 2, left: box.x, top: box.y, right: box.x + box.width,
      width: box.width, height: box.height,
    };
    for (const [key, value] of Object.entries(expected) as Array<[keyof typeof actual, number]>) {
      // A twentieth of a design pixel; the wordmark and the meter bars move themselves by up to half a device
      // pixel onto the pixel grid.
      const tolerance = /wordmark|bar/.test(name) ? 0.5 + 0.05 * scale : 0.05 * scale;
      if (Math.abs(actual[key] - value * scale) > tolerance) misplaced.push(`${name} ${key} ${(actual[key] / scale).toFixed(3)}, not ${value}`);
    }
  }
  expect(misplaced).toEqual([]);
}

describe("the stage", () => {
  it("puts every control at its place, at scale 1 and 0.75", async () => {
    // The sections in the order they are drawn in (reverb, shimmer, character), so that each is at home.
    const page = await open({ initialisation: { advancedOpen: true }, values: { shimmer_path: 0, char_pos: 2 } }, { viewport: { width: 1000, height: 794 } });
    await expectPlaces(page, 1);
    await page.setViewportSize({ width: 750, height: 596 });
    await expect.poll(() => page.locator("[data-stage-layer=content]").evaluate((e) => getComputedStyle(e).zoom)).toBe("0.75");
    await expectPlaces(page, 0.75);
    expect(pageErrors(page)).toEqual([]);
  });

  it("zooms to the window's width, through a transform while the width is changing", async () => {
    const page = await open({}, { viewport: { width: 1000, height: 494 } });
    const layer = page.locator("[data-stage-layer=content]");
    const style = () => layer.evaluate((e) => ({ zoom: getComputedStyle(e).zoom, transform: getComputedStyle(e).transform }));
    expect(await style()).toEqual({ zoom: "1", transform: "none" });

    await page.setViewportSize({ width: 1250, height: 618 });
    await expect.poll(style, { interval: 10 }).toEqual({ zoom: "1", transform: "matrix(1.25, 0, 0, 1.25, 0, 0)" });
    await expect.poll(style).toEqual({ zoom: "1.25", transform: "none" });
    // A mix bar click lands where it is drawn.
    const root = (await control(page, "mix").locator("[data-orientation=horizontal]").first().boundingBox())!;
    await page.mouse.click(root.x + root.width * 0.5, root.y + root.height / 2);
    // (half way along is the normalised 0.5: 0.25 on the mix's skewed range)
    await expect.poll(() => page.evaluate(() => window.__fakeNative.values.mix!)).toBeCloseTo(0.25, 2);

    // Only the height changes: no transform.
    await page.setViewportSize({ width: 1250, height: 700 });
    await page.waitForTimeout(30);
    expect(await style()).toEqual({ zoom: "1.25", transform: "none" });
  });

  it("shows the main view and the advanced view", async () => {
    fs.mkdirSync(outputDir, { recursive: true });
    const main = await open({}, { viewport: { width: 1000, height: 494 } });
    await main.waitForTimeout(400);
    await main.screenshot({ path: path.join(outputDir, "main-1000x494.png") });
    const advanced = await open({ initialisation: { advancedOpen: true } }, { viewport: { width: 1000, height: 794 } });
    await advanced.waitForTimeout(400);
    await advanced.screenshot({ path: path.join(outputDir, "advanced-1000x794.png") });
    expect([...pageErrors(main), ...pageErrors(advanced)]).toEqual([]);
  });
});

describe("the panels", () => {
  it("open and close the advanced panel, asking the window for the design height each time", async () => {
    const page = await open({}, { viewport: { width: 1000, height: 494 } });
    const panel = page.locator("[data-panel=advanced]");
    await expect.poll(() => sentPayloads(page, "setEditorDesignHeight")).toEqual([494]);
    expect(await advancedButton(page).getAttribute("aria-label")).toBe("Open Advanced panel");

    await advancedButton(page).click();
    await panel.waitFor();
    expect(await advancedButton(page).getAttribute("aria-expanded")).toBe("true");
    expect(await advancedButton(page).getAttribute("aria-label")).toBe("Close Advanced panel");
    await advancedButton(page).click();
    await panel.waitFor({ state: "detached" });
    await advancedButton(page).click();
    await page.keyboard.press("Escape");
    await panel.waitFor({ state: "detached" });
    await expect.poll(() => sentPayloads(page, "setEditorDesignHeight")).toEqual([494, 794, 494, 794, 494]);

    // A page opened with the panel open starts at the advanced height.
    const reopened = await open({ initialisation: { advancedOpen: true } });
    await reopened.locator("[data-panel=advanced]").waitFor();
    expect(await sentPayloads(reopened, "setEditorDesignHeight")).toEqual([794]);
  });

  it("switch the filter path, light the maker's triangle and describe the control under the pointer", async () => {
    const page = await open({ initialisation: { advancedOpen: true } });
    const selector = control(page, "filter_path");
    await selector.getByRole("button", { name: "FILTER → EFFECTS" }).click();
    expect(await gestures(page)).toEqual([]);
    await selector.getByRole("button", { name: "EFFECTS → FILTER" }).click();
    expect(await gestures(page)).toEqual([
      { id: "filter_path", type: "start" },
      { id: "filter_path", type: "value", value: 1 },
      { id: "filter_path", type: "end" },
    ]);
    await expect.poll(() => selector.getByRole("button", { pressed: true }).textContent()).toBe("EFFECTS → FILTER");

    const triangle = page.getByRole("button", { name: "Halvorne", exact: true });
    await triangle.click();
    expect(await triangle.getAttribute("aria-pressed")).toBe("true");
    await advancedButton(page).click();
    await advancedButton(page).click();
    expect(await triangle.getAttribute("aria-pressed")).toBe("false");

    const footer = page.locator("[data-hv-footer]");
    await page.locator("[data-hv-signal-flow]").hover();
    expect(await footer.textContent()).toBe("REORDER THE CHARACTER STAGES");
    await page.locator("[data-hv-link]").hover();
    expect(await footer.textContent()).toBe("LINK ASCEND AND DESCEND");
    await control(page, "auto-gain").hover();
    expect(await footer.textContent()).toBe("AUTOMATIC INPUT / OUTPUT LEVEL MATCHING");
    await selector.hover();
    expect(await footer.textContent()).toBe("RUN FILTER & EQ BEFORE OR AFTER ALL EFFECTS");
    await page.mouse.move(500, 20);
    expect(await footer.textContent()).toBe("—");

    await page.locator("[data-hv-link]").click();
    expect(await page.locator("[data-hv-link]").getAttribute("aria-label")).toBe("Unlink ASCEND and DESCEND");
    expect(await sentPayloads(page, "setAscendDescendLinked")).toEqual([true]);
  });

  it("send the About panel's links out through the plug-in and close it beside the card", async () => {
    const page = await open({ initialisation: { advancedOpen: true } });
    await page.getByRole("button", { name: "About Halvorne" }).click();
    const dialog = aboutDialog(page);
    await dialog.getByRole("button", { name: "halvorne.audio", exact: true }).click();
    await dialog.getByRole("button", { name: "halvorne.audio/support" }).click();
    expect(await sentPayloads(page, "openExternalUrl")).toEqual([
      { url: `https://halvorne.audio/?${ABOUT_QUERY}` },
      { url: `https://halvorne.audio/support?${ABOUT_QUERY}` },
    ]);

    await dialog.getByText("Need help?").click();
    expect(await dialog.count()).toBe(1);
    await page.mouse.click(60, 400);
    await dialog.waitFor({ state: "detached" });
    expect(await page.locator("[data-panel=advanced]").count()).toBe(1);

    // One Escape closes only the topmost: the About panel, then the advanced panel.
    await page.getByRole("button", { name: "About Halvorne" }).click();
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    expect(await page.locator("[data-panel=advanced]").count()).toBe(1);
    await page.keyboard.press("Escape");
    await page.locator("[data-panel=advanced]").waitFor({ state: "detached" });
  });
});

describe("the page's input rules", () => {
  it("keep Space from pressing a focused button, and type it in a text field", async () => {
    const page = await open({ initialisation: { advancedOpen: true } });
    await advancedButton(page).focus();
    await page.keyboard.press("Space");
    await page.keyboard.press("Enter");
    expect(await advancedButton(page).getAttribute("aria-expanded")).toBe("true");
    expect(await page.evaluate(() => document.activeElement === document.body)).toBe(true);

    await control(page, "drive").locator("[data-value-text]").click();
    const field = control(page, "drive").locator("input");
    await field.press("End");
    await field.press("Space");
    expect(await field.inputValue()).toBe("20% ");
    await field.press("Escape");
  });

  it("cancel zooming by Ctrl+wheel and by Ctrl or Cmd with plus, minus, equals and 0", async () => {
    const page = await open();
    const prevented = await page.evaluate(() => {
      const send = (event: Event) => (document.body.dispatchEvent(event), event.defaultPrevented);
      const key = (key: string, modifiers: KeyboardEventInit) => send(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...modifiers }));
      const wheel = (ctrlKey: boolean) => send(new WheelEvent("wheel", { deltaY: -100, ctrlKey, bubbles: true, cancelable: true }));
      return {
        ctrlWheel: wheel(true),
        wheel: wheel(false),
        ctrl: ["+", "-", "=", "0"].map((k) => key(k, { ctrlKey: true })),
        meta: ["+", "-", "=", "0"].map((k) => key(k, { metaKey: true })),
        plain: ["+", "0"].map((k) => key(k, {})),
        ctrlOther: key("a", { ctrlKey: true }),
      };
    });
    expect(prevented).toEqual({ ctrlWheel: true, wheel: false, ctrl: [true, true, true, true], meta: [true, true, true, true], plain: [false, false], ctrlOther: false });
  });

  it("hand the keyboard back to the host after a click, but not while a value is typed", async () => {
    const page = await open();
    await expect.poll(() => sentPayloads(page, "releaseKeyboardToHost")).toEqual([{}]);
    await clearEvents(page);
    await page.mouse.click(500, 240);
    await expect.poll(() => sentPayloads(page, "releaseKeyboardToHost")).toEqual([{}]);

    await clearEvents(page);
    await control(page, "drive").locator("[data-value-text]").click();
    await page.waitForTimeout(200);
    expect(await sentPayloads(page, "releaseKeyboardToHost")).toEqual([]);
    await control(page, "drive").locator("input").press("Escape");
    await expect.poll(() => sentPayloads(page, "releaseKeyboardToHost")).toEqual([{}]);
  });

  it("ask the host to arm the control under a Ctrl+Meta click, and report the display at start", async () => {
    const page = await open({}, { viewport: { width: 1000, height: 494 } });
    const report = JSON.parse((await sentPayloads(page, "logDpr"))[0] as string);
    expect(Object.keys(report)).toEqual(["dpr", "screenW", "screenH", "innerW", "innerH", "systemDpr"]);
    expect(report).toMatchObject({ dpr: 1, innerW: 1000, innerH: 494, systemDpr: 1 });

    await page.keyboard.down("Control");
    await page.mouse.click(300, 200);
    expect(await sentPayloads(page, "proToolsArmClick")).toEqual([]);
    await page.keyboard.down("Meta");
    await page.mouse.click(300, 200);
    await page.keyboard.up("Meta");
    await page.keyboard.up("Control");
    expect(await sentPayloads(page, "proToolsArmClick")).toEqual([{ x: 300, y: 200 }]);
  });
});

describe("the version text", () => {
  it("copies the parameters on Shift+click and says COPIED for 1.2 s from the first copy", async () => {
    const page = await open({}, { before: (p) => p.clock.install() });
    await page.clock.pauseAt(Date.now() + 1000);
    const version = page.locator("[data-hv-version]");
    expect(await version.textContent()).toBe("1.0.0");
    await version.click();
    expect(await sentPayloads(page, "copyParamsToClipboard")).toEqual([]);

    await version.click({ modifiers: ["Shift"] });
    expect(await version.textContent()).toBe("COPIED");
    expect(await version.getAttribute("title")).toBe("Parameters copied");
    await page.clock.runFor(700);
    await version.click({ modifiers: ["Shift"] });
    await page.clock.runFor(450);
    expect(await version.textContent()).toBe("COPIED");
    await page.clock.runFor(100);
    expect(await version.textContent()).toBe("1.0.0");
    expect(await version.getAttribute("title")).toBeNull();
    expect(await sentPayloads(page, "copyParamsToClipboard")).toEqual([null, null]);
  });

  it("reads dev without a version, and test builds carry the Testing badge", async () => {
    const stable = await open();
    expect(await stable.locator("[data-hv-badge]").count()).toBe(0);
    const testing = await open({ initialisation: { pluginVersion: undefined, buildChannel: "testing" } });
    expect(await testing.locator("[data-hv-version]").textContent()).toBe("dev");
    expect(await testing.locator("[data-hv-badge]").textContent()).toBe("Testing");
  });
});

describe("the document", () => {
  const cases: Array<[string, string, () => void]> = [
    [
      "an error thrown while the page starts",
      "Uncaught error",
      () => {
        Object.defineProperty(window.__JUCE__!.initialisationData!, "pluginVersion", {
          get() {
            throw new Error("no version here");
          },
        });
      },
    ],
    [
      "a promise rejected later",
      "Unhandled promise rejection",
      () => {
        window.addEventListener("load", () => setTimeout(() => Promise.reject(new Error("no version here")), 300));
      },
    ],
  ];

  it.each(cases)("shows %s in place of the page", async (_, title, breakPage) => {
    const page = await env.browser.newPage({ viewport: { width: 1000, height: 494 } });
    await page.addInitScript(fakeNativeScript());
    await page.addInitScript(breakPage);
    await page.goto(env.server.url);
    await expect.poll(() => page.locator("#root > div > div").first().textContent()).toBe(title);
    expect(await page.locator("#root pre").textContent()).toContain("no version here");
  });

  it("shows LOADING… until the page's script has run", async () => {
    const page = await env.browser.newPage();
    await page.route("**/assets/index-*.js", (route) => route.abort());
    await page.goto(env.server.url);
    expect(await page.locator("#root").textContent()).toBe("LOADING…");
    expect(await page.evaluate(() => document.characterSet)).toBe("UTF-8");
  });
});
