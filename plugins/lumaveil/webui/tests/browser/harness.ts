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

export async function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: findChromium(),
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A fresh page at the design size, with the fake native side unless asked for none.
export async function openPage(browser: Browser, url: string, native: FakeNativeOptions | null = {}): Promise<Page> {
  const page = await browser.newPage({ viewport: { width: 1000, height: 900 } });
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(error.message));
  (page as Page & { errors: string[] }).errors = errors;
  if (native) await page.addInitScript(fakeNativeScript(native));
  await page.goto(url);
  await page.locator('[data-hv-control="mix"]').waitFor();
  return page;
}

export const pageErrors = (page: Page) => (page as Page & { errors: string[] }).errors;
