// Safari-family engines (WebKitGTK among them), which lay out transformed and zoomed content differently.
export const IS_WEBKIT: boolean =
  typeof navigator !== "undefined" && /applewebkit/i.test(navigator.userAgent) && !/chrom(e|ium)/i.test(navigator.userAgent);
