import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { chromium } from "playwright-core";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll } from "vitest";
import { fakeNativeScript } from "./fakeNative";
import type { FakeNativeOptions } from "./fakeNative";

// The built page, served from a loopback port, and Debian's chromium (found on PATH or through CHROMIUM) to show it.
export const distDir = path.resolve(process.env.LUMAVEIL_PAGE_DIST ?? path.join(import.meta.dirname, "../../dist"));
export const outputDir = path.resolve(process.env.LUMAVEIL_PAGE_TEST_OUTPUT ?? path.join(import.meta.dirname, "../../test-output"));

const mimeTypes: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "application/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".jpg": "image/jpeg",
  ".ttf": "font/ttf",
};

export async function servePage(): Promise<{ url: string; close: () => Promise<void> }> {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url ?? "/", "http://localhost").pathname);
    const file = path.join(distDir, name === "/" ? "index.html" : name);
    if (!file.startsWith(distDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": mimeTypes[path.extname(file)] ?? "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((resolve) => server.close(() => resolve())) };
}

export function findChromium(): string | undefined {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim() || undefined;
  } catch {
    return undefined;
  }
}

// Without a GPU: WebGL2 runs on chromium's software renderer, or not at all with `webgl: false`.
export async function launchChromium(options: { webgl?: boolean } = {}): Promise<Browser> {
  return chromium.launch({
    executablePath: findChromium(),
    args: [
      "--disable-gpu",
      ...(options.webgl === false ? ["--disable-webgl"] : ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]),
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

export interface OpenOptions {
  viewport?: { width: number; height: number };
  // runs before the page loads, after the fake native side is installed
  before?: (page: Page) => Promise<unknown>;
}

// A fresh page at the design width, with the fake native side unless asked for none.
export async function openPage(browser: Browser, url: string, native: FakeNativeOptions | null = {}, options: OpenOptions = {}): Promise<Page> {
  const page = await browser.newPage({ viewport: options.viewport ?? { width: 1000, height: 900 } });
  const opened: OpenedPage = { errors: [], consoleMessages: [] };
  page.on("pageerror", (error) => opened.errors.push(error.message));
  page.on("console", (message) => opened.consoleMessages.push(`${message.type()}: ${message.text()}`));
  Object.assign(page, { opened });
  if (native) await page.addInitScript(fakeNativeScript(native));
  await options.before?.(page);
  await page.goto(url);
  await page.locator('[data-hv-control="mix"]').waitFor();
  return page;
}

interface OpenedPage {
  errors: string[];
  consoleMessages: string[];
}

const openedOf = (page: Page) => (page as Page & { opened: OpenedPage }).opened;
export const pageErrors = (page: Page) => openedOf(page).errors;
export const consoleMessages = (page: Page) => openedOf(page).consoleMessages;

export function saveScreenshot(page: Page, name: string) {
  fs.mkdirSync(outputDir, { recursive: true });
  return page.screenshot({ path: path.join(outputDir, name) });
}

export const control = (page: Page, name: string) => page.locator(`[data-hv-control="${name}"]`);

// The payloads of every event the page sent with that id, in order.
export const sentPayloads = (page: Page, eventId: string) =>
  page.evaluate((id) => window.__fakeNative.events.filter((e) => e.eventId === id).map((e) => e.payload), eventId);

export const clearEvents = (page: Page) => page.evaluate(() => { window.__fakeNative.events.length = 0; });

// For a test file: the built page served and chromium started before its tests, both closed after them.
export function servedPageAndBrowser(options: { webgl?: boolean } = {}) {
  const env = {} as { browser: Browser; server: Awaited<ReturnType<typeof servePage>> };
  beforeAll(async () => {
    env.server = await servePage();
    env.browser = await launchChromium(options);
  });
  afterAll(async () => {
    await env.browser?.close();
    await env.server?.close();
  });
  return env;
}
