// Safari-family engines (WebKitGTK among them), which lay out transformed and zoomed content differently.
export const IS_WEBKIT: boolean =
  typeof navigator !== "undefined" && /applewebkit/i.test(navigator.userAgent) && !/chrom(e|ium)/i.test(navigator.userAgent);

// The Linux web view (WebKitGTK), which the plug-in's framework runs without accelerated compositing: the page is
// composited in software, and whatever moves repaints everything under and over it.
export const IS_SOFTWARE_COMPOSITED: boolean = IS_WEBKIT && /linux/i.test(navigator.userAgent);
