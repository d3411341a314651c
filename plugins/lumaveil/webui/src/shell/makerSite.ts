import { emitToBackend, isNativeBridgeAvailable } from "../bridge/backend";

// The maker's web site (scheme and host) is set when the page is built; the plug-in opens only addresses under
// the two prefixes it was built with, so the two must agree.
export const MAKER_SITE: string = __LUMAVEIL_MAKER_SITE__;
const ABOUT_QUERY = "utm_source=lumaveil&utm_medium=plugin&utm_content=about_panel";

export const MAKER_LINKS = {
  home: { url: `${MAKER_SITE}/?${ABOUT_QUERY}`, label: new URL(MAKER_SITE).host },
  support: { url: `${MAKER_SITE}/support?${ABOUT_QUERY}`, label: `${new URL(MAKER_SITE).host}/support` },
} as const;

// Opens an address in the user's browser: the plug-in does it, or, outside the plug-in, a new window.
export function openExternal(url: string): void {
  if (isNativeBridgeAvailable) emitToBackend("openExternalUrl", { url });
  else window.open(url, "_blank", "noopener");
}
