import { DYE_H, DYE_W, NUM_BANDS } from "./nebulaConstants";
import { DISPLAY_SHADER, UPDATE_SHADER, VERTEX_SHADER } from "./nebulaShaders";

type GL = WebGL2RenderingContext;

export interface NebulaPrograms {
  update: WebGLProgram;
  display: WebGLProgram;
  buffer: WebGLBuffer;
  vertexArray: WebGLVertexArrayObject | null;
  updateUniforms: Record<string, WebGLUniformLocation | null>;
  displayUniforms: Record<string, WebGLUniformLocation | null>;
}

export interface DyeTarget {
  texture: WebGLTexture;
  framebuffer: WebGLFramebuffer;
}

const UPDATE_UNIFORMS = ["uDye", "uTime", "uCurlScale", "uDissipation", "uInject", "uBass", "uBands", "uVortexCentre", "uVortexAmplitude", "uReadScale", "uWriteScale", "uFrameScale"];
const DISPLAY_UNIFORMS = ["uDye", "uHigh", "uReadScale", "uLevels", "uCell", "uShownShare"];

function compile(gl: GL, type: GLenum, source: string): WebGLShader {
  const shader = gl.createShader(type);
  if (!shader) throw new Error("createShader failed");
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
    const log = gl.getShaderInfoLog(shader);
    gl.deleteShader(shader);
    throw new Error(`Shader compile failed: ${log}`);
  }
  return shader;
}

function link(gl: GL, vertex: WebGLShader, fragmentSource: string): WebGLProgram {
  const fragment = compile(gl, gl.FRAGMENT_SHADER, fragmentSource);
  const program = gl.createProgram();
  if (!program) {
    gl.deleteShader(fragment);
    throw new Error("createProgram failed");
  }
  gl.attachShader(program, vertex);
  gl.attachShader(program, fragment);
  gl.bindAttribLocation(program, 0, "aPosition");
  gl.linkProgram(program);
  gl.deleteShader(fragment);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
    const log = gl.getProgramInfoLog(program);
    gl.deleteProgram(program);
    throw new Error(`Program link failed: ${log}`);
  }
  return program;
}

const locations = (gl: GL, program: WebGLProgram, names: string[]) =>
  Object.fromEntries(names.map((name) => [name, gl.getUniformLocation(program, name)]));

// The two programs and the screen-covering triangle; throws with the failing step.
export function createNebulaPrograms(gl: GL): NebulaPrograms {
  const vertex = compile(gl, gl.VERTEX_SHADER, VERTEX_SHADER);
  const made: WebGLProgram[] = [];
  try {
    const update = link(gl, vertex, UPDATE_SHADER);
    made.push(update);
    const display = link(gl, vertex, DISPLAY_SHADER);
    made.push(display);
    const buffer = gl.createBuffer();
    if (!buffer) throw new Error("createBuffer failed");
    const vertexArray = gl.createVertexArray();
    gl.bindVertexArray(vertexArray);
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    return {
      update,
      display,
      buffer,
      vertexArray,
      updateUniforms: locations(gl, update, UPDATE_UNIFORMS),
      displayUniforms: locations(gl, display, DISPLAY_UNIFORMS),
    };
  } catch (error) {
    for (const program of made) gl.deleteProgram(program);
    throw error;
  } finally {
    gl.deleteShader(vertex);
  }
}

function createDyeTarget(gl: GL): DyeTarget {
  const texture = gl.createTexture();
  if (!texture) throw new Error("createTexture failed");
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB10_A2, DYE_W, DYE_H, 0, gl.RGBA, gl.UNSIGNED_INT_2_10_10_10_REV, null);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  const framebuffer = gl.createFramebuffer();
  if (!framebuffer) {
    gl.deleteTexture(texture);
    throw new Error("createFramebuffer failed");
  }
  gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
  const complete = gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE;
  if (complete) {
    gl.viewport(0, 0, DYE_W, DYE_H);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  }
  gl.bindFramebuffer(gl.FRAMEBUFFER, null);
  if (!complete) {
    disposeDyeTargets(gl, [{ texture, framebuffer }]);
    throw new Error("FBO incomplete");
  }
  return { texture, framebuffer };
}

// The pair of dye targets, read and written in turn; throws with the failing step.
export function createDyeTargets(gl: GL): [DyeTarget, DyeTarget] {
  const first = createDyeTarget(gl);
  try {
    return [first, createDyeTarget(gl)];
  } catch (error) {
    disposeDyeTargets(gl, [first]);
    throw error;
  }
}

export interface UpdateUniforms {
  time: number;
  curlScale: number;
  dissipation: number;
  inject: number;
  bass: number;
  bands: Float32Array;
  vortex: { x: number; y: number; amplitude: number };
  readScale: number;
  writeScale: number;
  frameScale: number;
}

// Binds a pass's target and program, with the dye texture to read as its sampler "uDye".
function beginPass(gl: GL, target: WebGLFramebuffer | null, width: number, height: number, program: WebGLProgram, dye: DyeTarget, dyeAt: WebGLUniformLocation | null) {
  gl.bindFramebuffer(gl.FRAMEBUFFER, target);
  gl.viewport(0, 0, width, height);
  gl.useProgram(program);
  gl.activeTexture(gl.TEXTURE0);
  gl.bindTexture(gl.TEXTURE_2D, dye.texture);
  gl.uniform1i(dyeAt, 0);
}

function drawTriangle(gl: GL, programs: NebulaPrograms) {
  gl.bindVertexArray(programs.vertexArray);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
}

export function drawUpdate(gl: GL, programs: NebulaPrograms, read: DyeTarget, write: DyeTarget, u: UpdateUniforms): void {
  const at = programs.updateUniforms;
  beginPass(gl, write.framebuffer, DYE_W, DYE_H, programs.update, read, at.uDye!);
  gl.uniform1f(at.uTime!, u.time);
  gl.uniform1f(at.uCurlScale!, u.curlScale);
  gl.uniform1f(at.uDissipation!, u.dissipation);
  gl.uniform1f(at.uInject!, u.inject);
  gl.uniform1f(at.uBass!, u.bass);
  gl.uniform1fv(at.uBands!, u.bands, 0, NUM_BANDS);
  gl.uniform2f(at.uVortexCentre!, u.vortex.x, u.vortex.y);
  gl.uniform1f(at.uVortexAmplitude!, u.vortex.amplitude);
  gl.uniform1f(at.uReadScale!, u.readScale);
  gl.uniform1f(at.uWriteScale!, u.writeScale);
  gl.uniform1f(at.uFrameScale!, u.frameScale);
  drawTriangle(gl, programs);
}

export interface DisplayUniforms {
  high: number;
  readScale: number;
  levels: number;
  cell: number;
  /** The share of the dye's height, from its top, that the canvas shows. */
  shownShare: number;
}

export function clearCanvas(gl: GL, width: number, height: number): void {
  gl.bindFramebuffer(gl.FRAMEBUFFER, null);
  gl.viewport(0, 0, width, height);
  gl.clearColor(0, 0, 0, 0);
  gl.clear(gl.COLOR_BUFFER_BIT);
}

export function drawDisplay(gl: GL, programs: NebulaPrograms, source: DyeTarget, width: number, height: number, u: DisplayUniforms): void {
  const at = programs.displayUniforms;
  clearCanvas(gl, width, height);
  beginPass(gl, null, width, height, programs.display, source, at.uDye!);
  gl.uniform1f(at.uHigh!, u.high);
  gl.uniform1f(at.uReadScale!, u.readScale);
  gl.uniform1f(at.uLevels!, u.levels);
  gl.uniform1f(at.uCell!, u.cell);
  gl.uniform1f(at.uShownShare!, u.shownShare);
  drawTriangle(gl, programs);
}

export function disposeDyeTargets(gl: GL, targets: readonly DyeTarget[]): void {
  for (const { texture, framebuffer } of targets) {
    gl.deleteFramebuffer(framebuffer);
    gl.deleteTexture(texture);
  }
}

export function disposeNebulaPrograms(gl: GL, programs: NebulaPrograms): void {
  gl.deleteProgram(programs.update);
  gl.deleteProgram(programs.display);
  gl.deleteBuffer(programs.buffer);
  gl.deleteVertexArray(programs.vertexArray);
}
