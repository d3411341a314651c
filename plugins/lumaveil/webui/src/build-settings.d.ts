// Settings the page's build writes into the script (vite.config.ts).
declare const __LUMAVEIL_MAKER_SITE__: string;
