// Types of the framework's front-end library (the JUCE tree's modules/juce_gui_extra/native/javascript), which
// the build takes through an alias.
declare module "juce-framework-frontend" {
  export interface ListenerList {
    addListener(fn: () => void): number;
    removeListener(id: number): void;
    callListeners(): void;
  }

  export interface SliderProperties {
    start: number;
    end: number;
    skew: number;
    name: string;
    label: string;
    numSteps: number;
    interval: number;
    parameterIndex: number;
  }

  export interface SliderState {
    readonly name: string;
    readonly identifier: string;
    scaledValue: number;
    properties: SliderProperties;
    readonly valueChangedEvent: ListenerList;
    readonly propertiesChangedEvent: ListenerList;
    setNormalisedValue(value: number): void;
    sliderDragStarted(): void;
    sliderDragEnded(): void;
    getScaledValue(): number;
    getNormalisedValue(): number;
  }

  export function getSliderState(name: string): SliderState;

  export class ControlParameterIndexUpdater {
    constructor(controlParameterIndexAnnotation: string);
    handleMouseMove(event: MouseEvent): void;
  }
}
