export const generatedDir: string;
export const juceDir: string;
export const juceFrontendDir: string;
