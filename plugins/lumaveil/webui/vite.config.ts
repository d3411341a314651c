import path from "node:path";
import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";
import { generatedDir, juceFrontendDir } from "./scripts/paths.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

// The page is served from the plug-in's own archive, so every address in it is relative, and the archive's layout
// is fixed: the document at the top, hashed script, style sheet and images in assets/, unhashed fonts in fonts/.
export default defineConfig({
  base: "./",
  plugins: [react(), tailwindcss()],
  define: {
    // The maker's web site, without a trailing slash; the plug-in's allowed link prefixes must admit it.
    __LUMAVEIL_MAKER_SITE__: JSON.stringify(process.env.LUMAVEIL_MAKER_SITE ?? "https://halvorne.audio"),
  },
  publicDir: path.join(generatedDir, "public"),
  resolve: {
    alias: {
      // The framework's front-end library comes from the JUCE tree the plug-in is built with, so both halves of
      // the bridge always match.
      "juce-framework-frontend": path.join(juceFrontendDir, "index.js"),
      "@generated": generatedDir,
    },
  },
  server: {
    host: "127.0.0.1",
    port: 5173,
    strictPort: true,
    fs: { allow: [here, juceFrontendDir, generatedDir] },
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
    rollupOptions: {
      // The framework's library evaluates Android's user scripts with a direct eval; that is its own affair.
      onwarn(warning, warn) {
        if (warning.code === "EVAL" && warning.id?.startsWith(juceFrontendDir)) return;
        warn(warning);
      },
      output: {
        entryFileNames: "assets/index-[hash].js",
        chunkFileNames: "assets/[name]-[hash].js",
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith(".css")) ? "assets/style-[hash][extname]" : "assets/[name]-[hash][extname]",
      },
    },
  },
  test: {
    projects: [
      {
        extends: true,
        test: { name: "unit", include: ["tests/unit/**/*.test.ts"], environment: "node" },
      },
      {
        extends: true,
        test: {
          name: "browser",
          include: ["tests/browser/**/*.test.ts"],
          environment: "node",
          testTimeout: 30000,
          hookTimeout: 60000,
          fileParallelism: false,
        },
      },
    ],
  },
});
