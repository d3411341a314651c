import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { chromium } from "playwright-core";
import type { Browser, Page } from "playwright-core";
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

interface OpenedPage {
  errors: string[];
  consoleMessages: string[];
}

// A fresh page at the design size, with the fake native side unless asked for none, and any script of the test's
// own run before the page's.
export async function openPage(browser: Browser, url: string, native: FakeNativeOptions | null = {}, initScript?: string): Promise<Page> {
  const page = await browser.newPage({ viewport: { width: 1000, height: 900 } });
  const opened: OpenedPage = { errors: [], consoleMessages: [] };
  page.on("pageerror", (error) => opened.errors.push(error.message));
  page.on("console", (message) => opened.consoleMessages.push(`${message.type()}: ${message.text()}`));
  Object.assign(page, { opened });
  if (native) await page.addInitScript(fakeNativeScript(native));
  if (initScript) await page.addInitScript(initScript);
  await page.goto(url);
  await page.locator('[data-hv-control="mix"]').waitFor();
  return page;
}

const openedOf = (page: Page) => (page as Page & { opened: OpenedPage }).opened;
export const pageErrors = (page: Page) => openedOf(page).errors;
export const consoleMessages = (page: Page) => openedOf(page).consoleMessages;

// Events the page sent, by id.
export const sentEvents = (page: Page, eventId: string) =>
  page.evaluate((id) => window.__fakeNative.events.filter((e) => e.eventId === id).map((e) => e.payload), eventId);

export function saveScreenshot(page: Page, name: string) {
  fs.mkdirSync(outputDir, { recursive: true });
  return page.screenshot({ path: path.join(outputDir, name) });
}
