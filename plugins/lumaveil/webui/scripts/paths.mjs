// Folders shared by the page's build scripts and its Vite configuration.
import path from "node:path";
import { fileURLToPath } from "node:url";

const webui = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");

// Where the fonts and images made at build time go; a CMake build gives each build tree its own.
export const generatedDir = path.resolve(process.env.LUMAVEIL_PAGE_GENERATED_DIR ?? path.join(webui, ".generated"));

// The JUCE tree the plug-in is built with (LUMAVEIL_JUCE_DIR), and in it the framework's front-end library.
export const juceDir = path.resolve(process.env.LUMAVEIL_JUCE_DIR ?? path.join(webui, "../../../third_party/juce"));
export const juceFrontendDir = path.join(juceDir, "modules/juce_gui_extra/native/javascript");
