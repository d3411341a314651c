import { MAKER_LOGO } from "../artwork/marks";
import { HIGHLIGHT, WHITE } from "../theme";
import { MAKER_LINKS, openExternal } from "./makerSite";
import { PopupShell } from "./PopupShell";

const LINE = { color: WHITE(0.7), fontSize: 12, letterSpacing: "0.18em" } as const;

function SiteLink({ link }: { link: (typeof MAKER_LINKS)[keyof typeof MAKER_LINKS] }) {
  return (
    <button
      type="button"
      data-href={link.url}
      className="cursor-pointer border-0 bg-transparent p-0 uppercase"
      style={{ marginTop: 6, color: HIGHLIGHT, fontSize: 12, letterSpacing: "0.18em" }}
      onClick={() => openExternal(link.url)}
    >
      {link.label}
    </button>
  );
}

// Who made the plug-in, and where to find more and help.
export function AboutPanel({ designHeight, onClose }: { designHeight: number; onClose: () => void }) {
  return (
    <PopupShell designHeight={designHeight} dismissible onClose={onClose} ariaLabel="About Halvorne">
      <img src={MAKER_LOGO.src} alt={MAKER_LOGO.alt} draggable={false} style={{ height: 34 }} />
      <p className="m-0 select-none uppercase" style={{ ...LINE, marginTop: 32 }}>Enjoying LUMAVEIL? Discover more at</p>
      <SiteLink link={MAKER_LINKS.home} />
      <p className="m-0 select-none uppercase" style={{ ...LINE, marginTop: 24 }}>Need help? See our FAQ and support page:</p>
      <SiteLink link={MAKER_LINKS.support} />
    </PopupShell>
  );
}
