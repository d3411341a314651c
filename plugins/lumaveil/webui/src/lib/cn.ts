import { clsx } from "clsx";
import type { ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

// Class names composed conditionally, later utilities winning over earlier ones.
export const cn = (...inputs: ClassValue[]) => twMerge(clsx(inputs));
