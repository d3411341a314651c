import backgroundPaint from "@generated/images/lumaveil-bg-paint.jpg";

// The painted still behind everything, covering its box, under a faint dark veil.
export function LumaveilBackground() {
  return (
    <div className="absolute inset-0 overflow-hidden">
      <img src={backgroundPaint} alt="" draggable={false} className="absolute inset-0 h-full w-full object-cover object-center" />
      <div className="absolute inset-0" style={{ background: "#101010", opacity: 0.22 }} />
    </div>
  );
}
